// virevur-demo.exe: the program on a simulated mouse, with a window that plays the mouse: its
// buttons click the mouse's buttons, unplug and plug it in, and its log shows every
// configuration report the program sent. Uses the same data files as virevur.exe.
//   virevur-demo [--screenshots DIR]   --screenshots: save pictures of the window as the screen
//                                      shows it (main page, a picker, advanced page) and end
//                [--lang auto|zh|en]   the language, as virevur.exe takes it
#include "app/win32/DemoControlWindow.h"
#include "app/win32/DemoScreenshots.h"
#include "app/win32/Win32Program.h"
#include "platform/CommandLine.h"
#include "platform/ProcessPaths.h"
#include "platform/fake/SimulatedMouse.h"
#include "platform/windows/NamedMutexInstance.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsInputSynth.h"
#include "platform/windows/WindowsLanguage.h"
#include "platform/windows/WindowsShell.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace virevur;

namespace
{
constexpr int kControlsGap = 8;
} // namespace

int main(int argc, char** argv)
{
    // The arguments are UTF-8 (the manifest's code page).
    std::filesystem::path screenshots;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshots") == 0)
            screenshots = std::filesystem::path(std::u8string(
                reinterpret_cast<const char8_t*>(argv[i + 1]),
                reinterpret_cast<const char8_t*>(argv[i + 1]) + std::strlen(argv[i + 1])));
    std::optional<LanguageSetting> language;
    if (std::string bad; !languageOptionIn({argv, static_cast<std::size_t>(argc)}, language, bad)) {
        std::cerr << "virevur-demo: " << bad << ": the language is one of auto, zh and en\n";
        return kUsageExitStatus;
    }

    NamedMutexInstance guard;
    if (handOverToRunningInstance(guard))
        return 0;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    SimulatedMouse mouse;
    WindowsInputSynth input;
    WindowsShell shell;
    WindowsClock clock;
    DemoControlWindow controls(mouse);
    ProgramPaths paths = programPathsForProcess();
    const UiLanguage uiLanguage = windowsProgramLanguage(language, paths.configPath);
    paths.skinsDir = skinsDirForLanguage(paths, uiLanguage);

    // Unplugging the mouse ends the program (its window goes) and leaves the control window;
    // replugging starts the program again. Every run's objects stay alive until the process
    // ends, since their worker threads are never joined.
    std::vector<std::unique_ptr<Win32Program>> runs;
    std::function<bool()> startProgram = [&]() -> bool {
        Win32ProgramServices services;
        services.hid = &mouse;
        services.input = &input;
        services.shell = &shell;
        services.clock = &clock;
        services.language = uiLanguage;
        runs.push_back(std::make_unique<Win32Program>(paths, std::move(services)));
        Win32Program& program = *runs.back();
        program.services().programEnded = [&program, &mouse, &controls] {
            if (program.closeSequenceRan() || mouse.plugged() || !controls.hwnd()) {
                PostQuitMessage(0);
                return;
            }
            controls.noteProgramEnded();
        };
        return program.initialise();
    };
    controls.onReplug = [&] {
        // A running program rescans on its own; only an ended one is started again.
        if (runs.empty() || runs.back()->ended())
            startProgram();
    };
    controls.onClosed = [&] {
        // Without the program's window there is nothing left to show.
        if (runs.empty() || runs.back()->ended())
            PostQuitMessage(0);
    };

    if (!startProgram())
        ExitProcess(0);
    // Right of the program's window, where it covers none of the page; where the screen is
    // too narrow for both side by side, the program's window moves left to make room.
    HWND main = runs.back()->window().hwnd();
    RECT window{0, 0, 0, 0};
    GetWindowRect(main, &window);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int overflow = window.right + kControlsGap + DemoControlWindow::kWidth - work.right;
    if (overflow > 0) {
        const int shift = std::min<int>(overflow, window.left - work.left);
        if (shift > 0) {
            SetWindowPos(main, nullptr, window.left - shift, window.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            OffsetRect(&window, -shift, 0);
        }
    }
    controls.create(window.right + kControlsGap, window.top);
    if (!screenshots.empty()) {
        const bool saved = saveDemoScreenshots(*runs.back(), screenshots, controls.hwnd());
        runs.back()->closeProgram();
        ExitProcess(saved ? 0 : 1);
    }
    const int status = Win32Program::runMessageLoop();
    ExitProcess(static_cast<UINT>(status));
}
