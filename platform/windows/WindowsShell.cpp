#include "platform/windows/WindowsShell.h"

#include <windows.h>

namespace virevur
{

std::wstring quotedArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    // Backslashes are literal except before a quote, where they escape: double those, and the
    // ones before the closing quote.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

bool launchProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   bool newConsole)
{
    std::wstring commandLine = quotedArgument(program);
    for (const std::wstring& argument : arguments)
        commandLine += L' ' + quotedArgument(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handles inherited: the program must not hold the mouse's or the store's files open.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_DEFAULT_ERROR_MODE |
                        (newConsole ? CREATE_NEW_CONSOLE : 0);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void WindowsShell::openComputerFolder()
{
    // Explorer's "This PC" folder, by its shell name.
    launchProgram(L"explorer.exe", {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"});
}

void WindowsShell::lockWorkstation()
{
    LockWorkStation();
}

void WindowsShell::startCalculator()
{
    launchProgram(L"calc.exe", {});
}

void WindowsShell::startCommandPrompt()
{
    launchProgram(L"cmd.exe", {}, true);
}

} // namespace virevur
