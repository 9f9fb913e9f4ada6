#pragma once

#include <filesystem>
#include <string>

namespace virevur
{

// The value of the user's Run key that starts the program at login, hidden (--hidden):
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run, value "Virevur". Windows runs
// every value of that key when the user logs in, unless the user switched the entry off in the
// Task Manager's start-up list (kept in Explorer's StartupApproved\Run key).
class RunKeyAutostart
{
public:
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* kApprovedKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
    static constexpr const wchar_t* kValueName = L"Virevur";

    // program: the absolute path of the program the value starts. The keys under
    // HKEY_CURRENT_USER can be other ones for the tests.
    explicit RunKeyAutostart(std::filesystem::path program, std::wstring runKey = kRunKey,
                             std::wstring approvedKey = kApprovedKey);

    // Where the entry is, for messages: "HKEY_CURRENT_USER\...\Run\Virevur".
    std::string entryPath() const;

    // Writes the value, replacing an older one (it may name a program that moved), and clears a
    // switch-off of the Task Manager, as turning the entry on there does. False when it could
    // not be written.
    bool enable() const;
    // Removes the value; true when none is left.
    bool disable() const;
    // True when the value exists and Windows would run it.
    bool enabled() const;

    // The command the value holds: the quoted program and --hidden.
    static std::wstring command(const std::filesystem::path& program);

private:
    std::filesystem::path m_program;
    std::wstring m_runKey;
    std::wstring m_approvedKey;
};

} // namespace virevur
