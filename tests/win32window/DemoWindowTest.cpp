// The Windows demo's window on the screen, driven by the system's own input (SendInput), as a
// user would: run under Wine on the test display.
#include "platform/IniFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "ui/MaskShapeRects.h"
#include "ui/SkinReader.h"
#include "ui/win32/Win32Pictures.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using namespace virevur;
namespace fs = std::filesystem;

namespace
{

// Where the build put the demo beside its skin and data files.
const fs::path kBuiltAppDir = fs::path(VIREVUR_TEST_APP_DIR);

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void click(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    INPUT press[2] = {};
    press[0].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].type = INPUT_MOUSE;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &press[0], sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SendInput(1, &press[1], sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

POINT centreOf(const RECT& window, const SkinEntry& entry)
{
    return POINT{window.left + entry.x + entry.width / 2, window.top + entry.y + entry.height / 2};
}

struct ProcessWindows {
    DWORD process = 0;
    std::function<bool(HWND)> match;
    HWND found = nullptr;
};

// A visible top-level window of that process that matches.
HWND findWindowOf(DWORD process, std::function<bool(HWND)> match)
{
    ProcessWindows search{process, std::move(match), nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<ProcessWindows*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->process && IsWindowVisible(hwnd) && s->match(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string profileValue(const fs::path& config, const std::string& section, const std::string& key)
{
    return readProfileString(config, section, key, 64);
}

class DemoWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // A copy of the demo with its files, so that the build tree's data stay as they are.
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        s_dir = fs::path(temp) / ("virevur-demo-window-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        for (const char* name : {"virevur-demo.exe", "config.ini", "Macro.dat"})
            fs::copy_file(kBuiltAppDir / name, s_dir / name);
        fs::copy(kBuiltAppDir / "skins", s_dir / "skins", fs::copy_options::recursive);

        RecordingWindowPort port;
        SkinReader reader(port, [] {});
        reader.loadLayout(s_dir / "skins", s_layout);
        reader.loadWarningLayout(s_dir / "skins", s_layout);

        std::wstring command = L"\"" + (s_dir / "virevur-demo.exe").wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            s_dir.wstring().c_str(), &startup, &s_process))
            return;
        waitFor(
            [] {
                s_window = findWindowOf(s_process.dwProcessId, [](HWND hwnd) {
                    wchar_t title[32] = {};
                    GetWindowTextW(hwnd, title, 32);
                    return std::wstring(title) == L"Virevur";
                });
                return s_window != nullptr;
            },
            std::chrono::seconds(30));
        // The first paint has reached the screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }

    static void TearDownTestSuite()
    {
        if (s_process.hProcess) {
            if (s_window)
                PostMessageW(s_window, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(s_process.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(s_process.hProcess, 1);
            CloseHandle(s_process.hProcess);
            CloseHandle(s_process.hThread);
        }
        std::error_code ignored;
        fs::remove_all(s_dir, ignored);
    }

    void SetUp() override
    {
        ASSERT_NE(s_process.hProcess, nullptr) << "the demo did not start";
        ASSERT_NE(s_window, nullptr) << "the demo's window did not show";
        GetWindowRect(s_window, &m_rect);
    }

    HWND mainPicker() const
    {
        return findWindowOf(s_process.dwProcessId, [](HWND hwnd) {
            wchar_t title[32] = {};
            GetWindowTextW(hwnd, title, 32);
            return std::wstring(title) == L"MainMenuDlg";
        });
    }

    static inline fs::path s_dir;
    static inline PROCESS_INFORMATION s_process{};
    static inline HWND s_window = nullptr;
    static inline SkinLayout s_layout;
    RECT m_rect{};
};

TEST_F(DemoWindow, ShowsShapedByItsMaskAndACutCornerShowsTheDesktop)
{
    const auto mask = decodePicture(s_dir / "skins" / "main_mask.jpg");
    ASSERT_TRUE(mask);
    EXPECT_EQ(m_rect.right - m_rect.left, mask->width);
    EXPECT_EQ(m_rect.bottom - m_rect.top, mask->height);

    // A light mask pixel near the top-left corner, and a dark one in the middle.
    std::optional<POINT> cut;
    for (int d = 0; d < 40 && !cut; ++d)
        if (isLightMaskPixel(mask->pixels[static_cast<std::size_t>(d * mask->width + d)]))
            cut = POINT{d, d};
    ASSERT_TRUE(cut) << "the default skin's corner is not cut";
    const POINT middle{mask->width / 2, mask->height / 2};
    ASSERT_FALSE(isLightMaskPixel(
        mask->pixels[static_cast<std::size_t>(middle.y * mask->width + middle.x)]));

    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(s_window, region), ERROR);
    EXPECT_FALSE(PtInRegion(region, cut->x, cut->y));
    EXPECT_TRUE(PtInRegion(region, middle.x, middle.y));
    DeleteObject(region);

    // What lies under the cut corner is not the window: a click there goes past it, and the
    // screen shows there what it shows beside the window.
    const POINT corner{m_rect.left + cut->x, m_rect.top + cut->y};
    EXPECT_NE(WindowFromPoint(corner), s_window);
    EXPECT_EQ(WindowFromPoint(POINT{m_rect.left + middle.x, m_rect.top + middle.y}), s_window);
    // The desktop beside the window: left of it, else above, else below it.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::optional<POINT> beside;
    for (const POINT p : {POINT{m_rect.left - 3, corner.y}, POINT{corner.x, m_rect.top - 3},
                          POINT{corner.x, m_rect.bottom + 3}})
        if (!beside && p.x >= 0 && p.y >= 0 && p.x < width && p.y < height)
            beside = p;
    ASSERT_TRUE(beside) << "the window leaves no desktop in sight";
    HDC screen = GetDC(nullptr);
    const COLORREF desktop = GetPixel(screen, beside->x, beside->y);
    const COLORREF atCorner = GetPixel(screen, corner.x, corner.y);
    ReleaseDC(nullptr, screen);
    // The window's own picture there looks different, so the pixel tells the two apart.
    const auto page = decodePicture(s_dir / "skins" / "main_normal.jpg");
    ASSERT_TRUE(page);
    const std::uint32_t pagePixel =
        page->pixels[static_cast<std::size_t>(cut->y * page->width + cut->x)];
    ASSERT_NE(RGB((pagePixel >> 16) & 0xFF, (pagePixel >> 8) & 0xFF, pagePixel & 0xFF), desktop);
    EXPECT_EQ(atCorner, desktop);
}

TEST_F(DemoWindow, LabelClickOpensThePickerBelowItAndTheChoiceIsSaved)
{
    const SkinEntry& k4 = s_layout.mainEntries[20];
    click(centreOf(m_rect, k4));
    HWND picker = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (picker = mainPicker()) != nullptr; }, std::chrono::seconds(5)));
    RECT list;
    GetWindowRect(picker, &list);
    EXPECT_EQ(list.left, m_rect.left + k4.x);
    EXPECT_EQ(list.top, m_rect.top + k4.y + k4.height);

    // Item 2 of the list assigns code 2; the lists go.
    const int itemHeight = (list.bottom - list.top - 1) / 10;
    click(POINT{(list.left + list.right) / 2, list.top + itemHeight + itemHeight / 2});
    EXPECT_TRUE(waitFor([&] { return mainPicker() == nullptr; }, std::chrono::seconds(5)));

    // Apply stores the shown profile in config.ini.
    click(centreOf(m_rect, s_layout.mainEntries[3]));
    const fs::path config = s_dir / "config.ini";
    EXPECT_TRUE(waitFor(
        [&] {
            const std::string profile = profileValue(config, "Init", "CurConfig");
            return profileValue(config, "Config" + profile, "K4") == "2";
        },
        std::chrono::seconds(5)))
        << "K4 of the current profile: "
        << profileValue(config, "Config" + profileValue(config, "Init", "CurConfig"), "K4");
}

TEST_F(DemoWindow, TheOnlyLeftClickAsksFirstAndCancelOpensNoPicker)
{
    const fs::path config = s_dir / "config.ini";
    const std::string section = "Config" + profileValue(config, "Init", "CurConfig");
    for (const char* other : {"K2", "K3", "K4", "K5", "K6", "K7"})
        ASSERT_NE(profileValue(config, section, other), "1") << other;
    ASSERT_EQ(profileValue(config, section, "K1"), "1");

    const auto warningMask = decodePicture(s_dir / "skins" / "warning_mask.bmp");
    ASSERT_TRUE(warningMask);
    const SkinEntry& k1 = s_layout.mainEntries[17];
    click(centreOf(m_rect, k1));
    HWND warning = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            warning = findWindowOf(s_process.dwProcessId, [&](HWND hwnd) {
                RECT r;
                GetWindowRect(hwnd, &r);
                return hwnd != s_window && r.right - r.left == warningMask->width &&
                       r.bottom - r.top == warningMask->height;
            });
            return warning != nullptr;
        },
        std::chrono::seconds(5)));
    RECT dialog;
    GetWindowRect(warning, &dialog);
    EXPECT_EQ(dialog.left, m_rect.left + k1.x);
    EXPECT_EQ(dialog.top, m_rect.top + k1.y + k1.height);
    EXPECT_EQ(mainPicker(), nullptr);

    click(centreOf(dialog, s_layout.warningEntries[1]));
    EXPECT_TRUE(waitFor([&] { return !IsWindow(warning) || !IsWindowVisible(warning); },
                        std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(mainPicker(), nullptr);
    EXPECT_EQ(profileValue(config, section, "K1"), "1");
}

} // namespace
