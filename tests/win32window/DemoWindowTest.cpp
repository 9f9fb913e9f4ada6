// The Windows demo's window on the screen, driven by the system's own input (SendInput), as a
// user would: run under Wine on the test display.
#include "macros/MacroFile.h"
#include "macros/MacroTable.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/win32/Win32TestSupport.h"
#include "ui/MaskShapeRects.h"
#include "ui/PointerController.h"
#include "ui/SkinReader.h"
#include "ui/win32/Win32Pictures.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

POINT centreOfWindow(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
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

// The visible popup menu on the desktop (the menu's own window class), if any.
HWND openMenuWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            if (IsWindowVisible(hwnd) && test::className(hwnd) == L"#32768") {
                *reinterpret_cast<HWND*>(data) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void tapKeys(std::initializer_list<WORD> keys)
{
    for (const WORD key : keys) {
        test::pressKey(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
}

// The saved macro of that name in a macro file, read as the program reads it.
std::optional<MacroRecord> savedMacro(const fs::path& file, std::u16string_view name)
{
    MacroTable table;
    RecordingWindowPort port;
    if (!loadMacroFile(table, file, port))
        return std::nullopt;
    for (int slot = 0; slot < table.macroCount(); ++slot)
        if (table.record(slot).name() == name)
            return table.record(slot);
    return std::nullopt;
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

    // The advanced page (from the main page's tab) with a new, empty macro of that name, chosen.
    HWND openAdvancedPageWithNewMacro(std::wstring_view name)
    {
        click(centreOf(m_rect, s_layout.mainEntries[10]));
        HWND nameField = nullptr;
        EXPECT_TRUE(waitFor([&] { return (nameField = GetDlgItem(s_window, 10000)) != nullptr; },
                            std::chrono::seconds(5)));
        if (!nameField)
            return nullptr;
        RECT field;
        GetWindowRect(nameField, &field);
        click(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2});
        SendMessageW(nameField, EM_SETSEL, 0, -1);
        test::typeText(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(centreOf(m_rect, s_layout.advancedEntries[2])); // add
        return GetDlgItem(s_window, 10002);
    }

    // Hides the window with the main page's hide button: the icon that came into the tray then,
    // or nullptr (the failure recorded) when the window stayed or no icon came.
    HWND hideIntoTray() const
    {
        const std::set<HWND> before = test::trayIconWindows();
        click(centreOf(m_rect, s_layout.mainEntries[13]));
        if (!waitFor([] { return !IsWindowVisible(s_window); }, std::chrono::seconds(5))) {
            ADD_FAILURE() << "the window stays";
            return nullptr;
        }
        HWND icon = nullptr;
        if (!waitFor(
                [&] {
                    for (const HWND window : test::trayIconWindows())
                        if (!before.contains(window))
                            icon = window;
                    return icon != nullptr;
                },
                std::chrono::seconds(5)))
            ADD_FAILURE() << "no icon came into the tray";
        return icon;
    }

    // A right click on the tray icon, then the tray menu's entries chosen with keys.
    static void onTrayIcon(HWND icon, std::initializer_list<WORD> keys)
    {
        test::clickAt(centreOfWindow(icon), MOUSEEVENTF_RIGHTDOWN);
        ASSERT_TRUE(waitFor([] { return openMenuWindow() != nullptr; }, std::chrono::seconds(5)))
            << "no tray menu";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tapKeys(keys);
    }

    // A right click on a line of the event list, then the menu's entries chosen with keys.
    static void onEventLine(HWND eventList, int line, std::initializer_list<WORD> keys)
    {
        const int lineHeight = static_cast<int>(SendMessageW(eventList, LB_GETITEMHEIGHT, 0, 0));
        POINT at{20, line * lineHeight + lineHeight / 2};
        ClientToScreen(eventList, &at);
        test::clickAt(at, MOUSEEVENTF_RIGHTDOWN);
        ASSERT_TRUE(waitFor([] { return openMenuWindow() != nullptr; }, std::chrono::seconds(5)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tapKeys(keys);
        EXPECT_TRUE(waitFor([] { return openMenuWindow() == nullptr; }, std::chrono::seconds(5)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

namespace
{

TEST_F(DemoWindow, HideLeavesAnIconInTheTrayWhoseDoubleClickBringsTheWindowBack)
{
    const HWND icon = hideIntoTray();
    ASSERT_NE(icon, nullptr);

    test::clickAt(centreOfWindow(icon), MOUSEEVENTF_LEFTDOWN, 2);
    EXPECT_TRUE(waitFor([] { return IsWindowVisible(s_window) && !IsIconic(s_window); },
                        std::chrono::seconds(5)));
    EXPECT_TRUE(
        waitFor([&] { return !test::trayIconWindows().contains(icon); }, std::chrono::seconds(5)))
        << "the icon stays after the window came back";
}

TEST_F(DemoWindow, TheTrayMenusShowEntryBringsTheWindowBack)
{
    const HWND icon = hideIntoTray();
    ASSERT_NE(icon, nullptr);

    onTrayIcon(icon, {VK_DOWN, VK_RETURN}); // the first entry: show
    EXPECT_TRUE(waitFor([] { return IsWindowVisible(s_window) && !IsIconic(s_window); },
                        std::chrono::seconds(5)));
    EXPECT_TRUE(
        waitFor([&] { return !test::trayIconWindows().contains(icon); }, std::chrono::seconds(5)));
}

TEST_F(DemoWindow, TheTrayMenusExitEntryEndsTheProgramAndTakesItsIcon)
{
    const HWND icon = hideIntoTray();
    ASSERT_NE(icon, nullptr);

    onTrayIcon(icon, {VK_DOWN, VK_DOWN, VK_RETURN}); // the second entry: exit
    ASSERT_EQ(WaitForSingleObject(s_process.hProcess, 10000), WAIT_OBJECT_0)
        << "the program still runs";
    DWORD status = 1;
    GetExitCodeProcess(s_process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(
        waitFor([&] { return !test::trayIconWindows().contains(icon); }, std::chrono::seconds(5)))
        << "the icon stays after the program ended";
}

TEST_F(DemoWindow, TheEventMenuInsertsEventsAndAnEditedDelayIsSaved)
{
    HWND events = openAdvancedPageWithNewMacro(L"Click");
    ASSERT_NE(events, nullptr) << "the advanced page shows no event list";

    // Insert after (second entry): left button (first), press or release.
    onEventLine(events, 0, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RETURN});
    onEventLine(events, 0, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(waitFor([&] { return SendMessageW(events, LB_GETCOUNT, 0, 0) == 3; },
                        std::chrono::seconds(5)))
        << SendMessageW(events, LB_GETCOUNT, 0, 0) << " lines";

    // Modify delay (third entry) on the delay line, chosen with the mouse: the release of a key
    // that chose it would reach the editor.
    const int lineHeight = static_cast<int>(SendMessageW(events, LB_GETITEMHEIGHT, 0, 0));
    POINT at{20, lineHeight + lineHeight / 2};
    ClientToScreen(events, &at);
    test::clickAt(at, MOUSEEVENTF_RIGHTDOWN);
    HWND menu = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (menu = openMenuWindow()) != nullptr; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RECT frame;
    GetWindowRect(menu, &frame);
    constexpr int kItems = 4, kItemHeight = 20;
    const int border = (frame.bottom - frame.top - kItems * kItemHeight) / 2;
    const POINT modify{(frame.left + frame.right) / 2,
                       frame.top + border + 2 * kItemHeight + kItemHeight / 2};
    SetCursorPos(modify.x, modify.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    test::clickAt(modify, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(waitFor([] { return openMenuWindow() == nullptr; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    test::typeText(L"250");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tapKeys({VK_RETURN});

    // The save button writes the macro file.
    click(centreOf(m_rect, s_layout.advancedEntries[5]));
    std::optional<MacroRecord> saved;
    EXPECT_TRUE(waitFor(
        [&] {
            saved = savedMacro(s_dir / "Macro.dat", u"Click");
            return saved && saved->eventCount == 2;
        },
        std::chrono::seconds(5)));
    ASSERT_TRUE(saved) << "no macro Click in the saved file";
    ASSERT_EQ(saved->eventCount, 2);
    EXPECT_EQ(saved->event(0).code, MacroEvent::kFirstMouseButton);
    EXPECT_EQ(saved->event(0).action, MacroEvent::kPress);
    EXPECT_EQ(saved->event(1).code, MacroEvent::kFirstMouseButton);
    EXPECT_EQ(saved->event(1).action, MacroEvent::kRelease);
    EXPECT_EQ(saved->delay(0), 250);
}

TEST_F(DemoWindow, RecordingThroughTheHookTakesTypedKeysWithTheirPauses)
{
    ASSERT_NE(openAdvancedPageWithNewMacro(L"Go"), nullptr);
    const SkinEntry& record = s_layout.advancedEntries[4];
    click(centreOf(m_rect, record));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // G, a pause, O: the keys go to the hook and no further.
    test::pressKey('G');
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    test::pressKey('O');
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    click(centreOf(m_rect, record));                      // stop
    click(centreOf(m_rect, s_layout.advancedEntries[5])); // save

    std::optional<MacroRecord> saved;
    EXPECT_TRUE(waitFor(
        [&] {
            saved = savedMacro(s_dir / "Macro.dat", u"Go");
            return saved && saved->eventCount > 0;
        },
        std::chrono::seconds(5)));
    ASSERT_TRUE(saved) << "no macro Go in the saved file";
    ASSERT_EQ(saved->eventCount, 4);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {{'G', MacroEvent::kPress},
                                                              {'G', MacroEvent::kRelease},
                                                              {'O', MacroEvent::kPress},
                                                              {'O', MacroEvent::kRelease}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(saved->event(k).code, expected[k].first) << k;
        EXPECT_EQ(saved->event(k).action, expected[k].second) << k;
    }
    EXPECT_GE(saved->delay(1), 300) << "the pause before the O";
}

TEST_F(DemoWindow, TheSystemMenusOwnEntryShowsTheAboutBox)
{
    // A right click on the title row, where the mask keeps the window.
    const auto mask = decodePicture(s_dir / "skins" / "main_mask.jpg");
    ASSERT_TRUE(mask);
    const int y = std::min(8, titleRowBottom(s_layout) - 1);
    int x = mask->width / 2;
    for (; x < mask->width; ++x)
        if (!isLightMaskPixel(mask->pixels[static_cast<std::size_t>(y * mask->width + x)]))
            break;
    test::clickAt(POINT{m_rect.left + x, m_rect.top + y}, MOUSEEVENTF_RIGHTDOWN);
    ASSERT_TRUE(waitFor([] { return openMenuWindow() != nullptr; }, std::chrono::seconds(5)))
        << "no system menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tapKeys({VK_UP, VK_RETURN}); // the last entry: the program's own

    HWND about = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            about = findWindowOf(s_process.dwProcessId, [](HWND hwnd) {
                return test::className(hwnd) == L"#32770" && GetWindow(hwnd, GW_OWNER) == s_window;
            });
            return about != nullptr;
        },
        std::chrono::seconds(5)))
        << "no about box";
    HWND ok = GetDlgItem(about, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(test::windowText(ok), L"OK");
    RECT button;
    GetWindowRect(ok, &button);
    click(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_TRUE(waitFor([&] { return !IsWindow(about) || !IsWindowVisible(about); },
                        std::chrono::seconds(5)));
}

} // namespace

namespace
{

// The demo's process started from a copy of the build's folder (skins and skins-en) with those
// arguments; its exit status once it ended within the limit.
struct DemoRun {
    fs::path dir;
    PROCESS_INFORMATION process{};

    bool start(const std::wstring& arguments)
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir = fs::path(temp) / ("virevur-demo-lang-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"virevur-demo.exe", "config.ini", "Macro.dat"})
            fs::copy_file(kBuiltAppDir / name, dir / name);
        for (const char* skins : {"skins", "skins-en"})
            fs::copy(kBuiltAppDir / skins, dir / skins, fs::copy_options::recursive);
        std::wstring command = L"\"" + (dir / "virevur-demo.exe").wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              dir.wstring().c_str(), &startup, &process) != FALSE;
    }

    std::optional<DWORD> exitStatus(DWORD limitMs) const
    {
        if (WaitForSingleObject(process.hProcess, limitMs) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        return status;
    }

    ~DemoRun()
    {
        if (process.hProcess) {
            if (!exitStatus(0)) {
                if (HWND window = findWindowOf(process.dwProcessId, [](HWND hwnd) {
                        return test::windowText(hwnd) == L"Virevur";
                    }))
                    PostMessageW(window, WM_CLOSE, 0, 0);
                if (!exitStatus(10000))
                    TerminateProcess(process.hProcess, 1);
            }
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

TEST(DemoWindowLanguage, LangEnShowsTheEnglishSkin)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DemoRun demo;
    ASSERT_TRUE(demo.start(L"--lang en"));
    HWND window = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            window = findWindowOf(demo.process.dwProcessId,
                                  [](HWND hwnd) { return test::windowText(hwnd) == L"Virevur"; });
            return window != nullptr;
        },
        std::chrono::seconds(30)))
        << "the demo's window did not show";
    // No pointer over the window: nothing of the page is lit.
    SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    const auto english = decodePicture(demo.dir / "skins-en" / "main_normal.jpg");
    const auto chinese = decodePicture(demo.dir / "skins" / "main_normal.jpg");
    const auto mask = decodePicture(demo.dir / "skins" / "main_mask.jpg");
    ASSERT_TRUE(english && chinese && mask);
    ASSERT_EQ(english->width, chinese->width);
    ASSERT_EQ(english->height, chinese->height);
    RECT rect;
    GetWindowRect(window, &rect);

    // Where the two pages differ (their labels), the screen shows the English one.
    HDC screen = GetDC(nullptr);
    int differing = 0, asEnglish = 0, asChinese = 0;
    for (int y = 0; y < english->height; y += 2)
        for (int x = 0; x < english->width; x += 2) {
            const auto at = static_cast<std::size_t>(y * english->width + x);
            if (english->pixels[at] == chinese->pixels[at] ||
                (x < mask->width && y < mask->height &&
                 isLightMaskPixel(mask->pixels[static_cast<std::size_t>(y * mask->width + x)])))
                continue;
            ++differing;
            const COLORREF shown = GetPixel(screen, rect.left + x, rect.top + y);
            const auto rgb = [](std::uint32_t p) {
                return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            };
            asEnglish += shown == rgb(english->pixels[at]);
            asChinese += shown == rgb(chinese->pixels[at]);
        }
    ReleaseDC(nullptr, screen);
    ASSERT_GT(differing, 100) << "the English page looks like the Chinese one";
    // The status line's text covers a few of them.
    EXPECT_GT(asEnglish, differing * 9 / 10) << asEnglish << " of " << differing;
    EXPECT_LT(asChinese, differing / 10) << asChinese << " of " << differing;
}

TEST(DemoWindowLanguage, AnUnknownLanguageIsAUsageErrorAndShowsNoWindow)
{
    DemoRun demo;
    ASSERT_TRUE(demo.start(L"--lang fr"));
    const std::optional<DWORD> status = demo.exitStatus(30000);
    ASSERT_TRUE(status) << "the demo did not end";
    EXPECT_EQ(*status, 2u);
}

} // namespace
