// virevur.exe: the program on the mouse attached through the HID services.
//   virevur [--hidden] [--lang auto|zh|en]
//     --hidden: start in the notification area (a start at login)
//     --lang:   the language (default auto: the Language key of config.ini's [Desktop], else the
//               user's display language)
#include "app/win32/Win32Program.h"
#include "platform/CommandLine.h"
#include "platform/ProcessPaths.h"
#include "platform/windows/NamedMutexInstance.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsHid.h"
#include "platform/windows/WindowsInputSynth.h"
#include "platform/windows/WindowsLanguage.h"
#include "platform/windows/WindowsShell.h"

#include <objbase.h>
#include <windows.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

using namespace virevur;

int main(int argc, char** argv)
{
    bool hidden = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--hidden") == 0)
            hidden = true;
    std::optional<LanguageSetting> language;
    if (std::string bad; !languageOptionIn({argv, static_cast<std::size_t>(argc)}, language, bad)) {
        std::cerr << "virevur: " << bad << ": the language is one of auto, zh and en\n";
        return kUsageExitStatus;
    }

    // A second start brings the running window back and ends.
    NamedMutexInstance guard;
    if (handOverToRunningInstance(guard))
        return 0;
    // The imaging component (WIC) is COM; the window thread is a single-threaded apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    WindowsHidBackend hid;
    WindowsInputSynth input;
    WindowsShell shell;
    WindowsClock clock;
    ProgramPaths paths = programPathsForProcess();
    Win32ProgramServices services;
    services.language = windowsProgramLanguage(language, paths.configPath);
    paths.skinsDir = skinsDirForLanguage(paths, services.language);
    services.hid = &hid;
    services.input = &input;
    services.shell = &shell;
    services.clock = &clock;
    Win32Program program(std::move(paths), std::move(services));
    // Arrivals and removals of the mouse reach the program on the window thread.
    hid.setEventWaker(
        [&program, &hid] { program.windowPort().post([&hid] { hid.dispatchPendingEvents(); }); });
    // The worker threads live as long as the process: it ends without unwinding under them.
    if (!program.initialise(hidden ? Win32WindowStart::Hidden : Win32WindowStart::Shown))
        ExitProcess(0);
    ExitProcess(static_cast<UINT>(Win32Program::runMessageLoop()));
}
