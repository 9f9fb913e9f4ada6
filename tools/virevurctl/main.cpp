// virevurctl: the command-line tool. Verbs are listed in Verbs.cpp and implemented one group per
// file.
#include "tools/virevurctl/Verbs.h"

#include <iostream>

#ifdef _WIN32
#include "platform/Unicode.h"

#include <windows.h>

#include <shellapi.h>
#endif

namespace
{

// The arguments as UTF-8, which every verb takes them as. Windows hands a program's main()
// its arguments in the system's narrow code page, where 连发 becomes "??": they are read from
// the wide command line instead.
std::vector<std::string> utf8Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) {
        const std::wstring_view argument = wide[i];
        arguments.push_back(virevur::utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
    }
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Everything the tool prints is UTF-8; a console shows it as such.
    SetConsoleOutputCP(CP_UTF8);
#endif
    return virevur::ctl::dispatch(utf8Arguments(argc, argv), std::cout, std::cerr);
}
