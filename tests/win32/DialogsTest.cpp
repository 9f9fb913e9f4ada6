// The about box, the system menu's own entry and the program's message boxes for real on the
// Wine desktop, answered by input (under the X server of the test run; skipped without one).
#include "platform/Unicode.h"
#include "ui/SystemMenuCommands.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ProgramMessageBox.h"
#include "ui/win32/SystemMenu.h"
#include "ui/win32/Win32MainWindow.h"
#include "ui/win32/Win32WindowPort.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace virevur::win32
{
namespace
{

using test::className;
using test::ownedDialog;
using test::waitForWindow;
using test::windowText;

// The main window's procedure as far as these tests need it: it runs what its port queued.
Win32WindowPort* port = nullptr;

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunTasksMessage && port) {
        port->runTasks();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display for the Wine desktop";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ownerProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VirevurDialogsTestOwner";
        RegisterClassW(&windowClass);
        // Captionless, with a system menu, as the main window is.
        owner = CreateWindowExW(0, L"VirevurDialogsTestOwner", L"Virevur",
                                WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 60, 60, 400,
                                300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    }
    void TearDown() override
    {
        port = nullptr;
        if (owner)
            DestroyWindow(owner);
    }

    HWND owner = nullptr;
    HICON icon = nullptr;
};

// A control of the about box as its template gives it, in dialog units.
struct AboutItem {
    const wchar_t* windowClass;
    int id;
    const wchar_t* text;
    RECT place;            // x, y, width, height
    bool sizeFromTemplate; // false: an icon control takes its icon's size
};

// What the box showed of a control, read while it was open.
struct SeenControl {
    std::wstring windowClass;
    int id = 0;
    std::wstring text;
    LONG style = 0;
    RECT place{}; // in the box's client area
    // The template's x, y, width and height in pixels of the box's font, each converted on its
    // own as the dialog manager does.
    RECT expected{};
};

TEST_F(Win32DialogsTest, AboutBoxHasItsItemsAndClosesWithOk)
{
    const AboutItem items[] = {
        {L"Static", 0xFFFF, L"", {11, 17, 20, 20}, false},
        {L"Static", 0xFFFF, L"", {40, 10, 119, 8}, true},
        {L"Button", IDOK, L"OK", {178, 7, 50, 16}, true},
    };
    std::wstring caption = L"not read";
    RECT client{}, expectedClient{0, 0, 235, 55};
    std::vector<SeenControl> controls;
    HICON shownIcon = nullptr;
    std::thread user([&] {
        const HWND box = waitForWindow([&] { return ownedDialog(owner); });
        if (!box)
            return;
        caption = windowText(box);
        GetClientRect(box, &client);
        MapDialogRect(box, &expectedClient);
        HWND ok = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            SeenControl seen{className(child), GetDlgCtrlID(child), windowText(child),
                             GetWindowLongW(child, GWL_STYLE)};
            GetWindowRect(child, &seen.place);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.place), 2);
            if (controls.size() < std::size(items)) {
                seen.expected = items[controls.size()].place;
                MapDialogRect(box, &seen.expected);
            }
            if (controls.empty())
                shownIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            if (seen.id == IDOK)
                ok = child;
            controls.push_back(seen);
        }
        if (!ok)
            return;
        RECT button{};
        GetWindowRect(ok, &button);
        SetForegroundWindow(box);
        test::clickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2},
                      MOUSEEVENTF_LEFTDOWN);
    });
    const INT_PTR result = CAboutDlg(owner, icon).run();
    user.join();

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, L"");
    EXPECT_EQ(client.right, expectedClient.right);
    EXPECT_EQ(client.bottom, expectedClient.bottom);
    ASSERT_EQ(controls.size(), std::size(items));
    for (std::size_t k = 0; k < controls.size(); ++k) {
        const AboutItem& item = items[k];
        const SeenControl& seen = controls[k];
        EXPECT_EQ(seen.windowClass, item.windowClass) << k;
        EXPECT_EQ(seen.id, item.id) << k;
        EXPECT_EQ(seen.text, item.text) << k;
        EXPECT_EQ(seen.place.left, seen.expected.left) << k;
        EXPECT_EQ(seen.place.top, seen.expected.top) << k;
        if (item.sizeFromTemplate) {
            EXPECT_EQ(seen.place.right - seen.place.left, seen.expected.right) << k;
            EXPECT_EQ(seen.place.bottom - seen.place.top, seen.expected.bottom) << k;
        }
    }
    EXPECT_EQ(controls[0].style & SS_TYPEMASK, SS_ICON);
    EXPECT_EQ(shownIcon, icon);
    EXPECT_EQ(controls[2].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(Win32DialogsTest, SystemMenuEndsWithTheProgramsEntry)
{
    appendAboutEntry(owner);
    const HMENU menu = GetSystemMenu(owner, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(kAboutCommand));
    wchar_t text[32] = {};
    GetMenuStringW(menu, count - 1, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&...");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, count - 2, TRUE, &separator);
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}

TEST_F(Win32DialogsTest, SystemCommandsOfTheProgramAreHandledTheRestLeftToTheSystem)
{
    std::atomic<bool> aboutSeen = false;
    std::thread user([&] {
        const HWND box = waitForWindow([&] { return ownedDialog(owner); });
        aboutSeen = box != nullptr;
        if (box)
            PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(handleSystemCommand(owner, kAboutCommand, icon));
    user.join();
    EXPECT_TRUE(aboutSeen);

    // Close and move stay with the system; the window is untouched by the handler.
    EXPECT_FALSE(handleSystemCommand(owner, kCloseCommand, icon));
    EXPECT_FALSE(handleSystemCommand(owner, kMoveCommand, icon));
    EXPECT_TRUE(IsWindowVisible(owner));
    EXPECT_FALSE(IsIconic(owner));

    // Minimise (the low four bits are the system's own) minimises in place: still shown.
    EXPECT_TRUE(handleSystemCommand(owner, kMinimiseCommand | 0x2, icon));
    EXPECT_TRUE(IsIconic(owner));
    EXPECT_TRUE(IsWindowVisible(owner));
}

TEST_F(Win32DialogsTest, MessageFromAWorkerIsShownByTheWindowThreadUntilOk)
{
    Win32WindowPort boxes(programName());
    boxes.attach(owner);
    // The program's own message box, as the program wires it.
    boxes.presentMessage = [this](const std::wstring&, const std::wstring& text) {
        showProgramMessage(
            owner, utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()),
                                                   text.size())));
    };
    port = &boxes;
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        boxes.showMessage("找不到配置文件");
        returned = true;
    });

    std::wstring caption, text;
    DWORD boxThread = 0;
    bool waitedForOk = false;
    std::thread user([&] {
        const HWND box = waitForWindow([&] { return ownedDialog(owner); });
        if (!box)
            return;
        caption = windowText(box);
        text = windowText(GetDlgItem(box, 0xFFFF)); // the message box's text control
        boxThread = GetWindowThreadProcessId(box, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        waitedForOk = !returned;
        SetForegroundWindow(box);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        test::pressKey(VK_RETURN);
    });
    EXPECT_TRUE(test::pumpUntil([&] { return returned.load(); }, std::chrono::seconds(20)));
    user.join();
    worker.join();

    EXPECT_EQ(boxThread, GetCurrentThreadId());
    EXPECT_EQ(caption, programName());
    EXPECT_EQ(caption, L"win32_dialogs_test");
    EXPECT_EQ(text, L"找不到配置文件");
    EXPECT_TRUE(waitedForOk);
}

} // namespace
} // namespace virevur::win32
