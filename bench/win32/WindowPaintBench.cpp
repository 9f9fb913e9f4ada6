// Speed of the Win32 window on the default skin: one paint of each page (composed from the
// decoded pictures and shown in one copy) and the opening of the function picker (window made,
// shaped and painted once). Prints the median and the slowest of many rounds; run under Wine on
// a display. Goals: a page paint under 1 ms, a picker opening under 5 ms.
//   bench_win32_window [APP_DIR]   APP_DIR: where the skins and config.ini are (default: the
//                                  folder of the program's build, app/)
#include "device/RuntimeFlags.h"
#include "platform/fake/RecordingWindowPort.h"
#include "profiles/ProfileStore.h"
#include "profiles/SettingsModel.h"
#include "ui/SkinReader.h"
#include "ui/win32/GdiPainter.h"
#include "ui/win32/Win32MainWindow.h"
#include "ui/win32/Win32Pictures.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

using namespace virevur;
namespace fs = std::filesystem;

namespace
{

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Median and slowest of rounds of what, in milliseconds.
void measure(const char* name, int rounds, const std::function<void()>& what)
{
    what(); // the first round decodes the pictures
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        what();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        pump();
    }
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %7.3f ms   slowest %7.3f ms   (%d rounds)\n", name,
                times[times.size() / 2], times.back(), rounds);
}

} // namespace

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const fs::path appDir = argc > 1 ? fs::path(argv[1]) : fs::path(VIREVUR_BENCH_APP_DIR);
    // A copy of the settings: the benchmark changes the buttons.
    const fs::path config = fs::temp_directory_path() / "virevur-bench-config.ini";
    fs::copy_file(appDir / "config.ini", config, fs::copy_options::overwrite_existing);

    RecordingWindowPort port;
    SkinLayout layout;
    SkinReader reader(port, [] {});
    reader.loadLayout(appDir / "skins", layout);
    reader.loadWarningLayout(appDir / "skins", layout);
    SettingsModel model;
    ProfileStore store(model, config);
    {
        std::lock_guard lock(model.settingsLock);
        model.currentProfile = store.readCurrentProfileNumber();
        store.loadProfile(model.currentProfile);
        // Two buttons with the left click: the picker opens without the warning.
        model.workingSettings.K1 = 1;
        model.workingSettings.K2 = 1;
    }
    RuntimeFlags flags;
    Win32Pictures pictures(appDir / "skins");
    Win32MainWindow window(layout, store, flags, pictures);
    if (!window.createWindow(appDir / "skins" / "main_mask.jpg")) {
        std::fprintf(stderr, "bench_win32_window: no window\n");
        return 1;
    }
    window.show();
    pump();
    HWND hwnd = window.hwnd();

    const struct {
        const char* name;
        void (PointerController::*go)();
    } pages[] = {{"page paint: main", &PointerController::goToMainPage},
                 {"page paint: advanced", &PointerController::goToAdvancedPage},
                 {"page paint: colour", &PointerController::goToColorPage}};
    for (const auto& page : pages) {
        (window.pointer().*page.go)();
        pump();
        measure(page.name, 300, [&] {
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        });
        // Of which the composing alone, off-screen.
        ComposeSurface surface(window.maskWidth(), window.maskHeight());
        measure("  composed off-screen", 300, [&] { window.composeInto(surface); });
    }
    window.pointer().goToMainPage();
    pump();

    const SkinEntry& label = layout.mainEntries[20];
    POINT origin{label.x, label.y + label.height};
    ClientToScreen(hwnd, &origin);
    measure("picker open (main list)", 100, [&] {
        window.pickers().open(20, origin, hwnd);
        if (Win32MainPicker* picker = window.pickers().mainPicker())
            UpdateWindow(picker->hwnd());
        window.pickers().close();
    });
    std::error_code ignored;
    fs::remove(config, ignored);
    return 0;
}
