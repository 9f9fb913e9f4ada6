// Recording through the low-level keyboard hook on the Wine desktop: typed keys reach the
// capture in order with the time they were taken, and no window while it runs; the recorder
// turns them into a macro with its pauses, shown on the page.
#include "platform/windows/HookKeyboardCapture.h"

#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/TempDir.h"
#include "tests/win32/Win32TestSupport.h"
#include "ui/win32/MacroEditorPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace virevur::test
{
namespace
{

TEST(HookKeyboardCaptureKeys, GenericModifiersBecomeTheirSidedCodes)
{
    struct Case {
        DWORD virtualKey, scanCode;
        bool extended;
        std::uint8_t recorded;
    } cases[] = {
        {VK_SHIFT, 0x2A, false, VK_LSHIFT},
        {VK_SHIFT, 0x36, false, VK_RSHIFT},
        {VK_CONTROL, 0x1D, false, VK_LCONTROL},
        {VK_CONTROL, 0x1D, true, VK_RCONTROL},
        {VK_MENU, 0x38, false, VK_LMENU},
        {VK_MENU, 0x38, true, VK_RMENU},
        {VK_RSHIFT, 0x36, false, VK_RSHIFT},
        {VK_LWIN, 0x5B, true, VK_LWIN},
        {'A', 0x1E, false, 'A'},
        {0x1FF, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HookKeyboardCapture::sidedVirtualKey(c.virtualKey, c.scanCode, c.extended),
                  c.recorded)
            << c.virtualKey;
}

TEST(HookKeyboardCaptureKeys, TheUpFlagOrTheMessageTellsARelease)
{
    KBDLLHOOKSTRUCT event{};
    event.vkCode = VK_MENU;
    event.flags = LLKHF_EXTENDED;
    EXPECT_EQ(HookKeyboardCapture::capturedKey(WM_SYSKEYDOWN, event, 1234),
              (CapturedKey{true, VK_RMENU, 1234}));
    event.flags |= LLKHF_UP;
    EXPECT_EQ(HookKeyboardCapture::capturedKey(WM_SYSKEYUP, event, 1300),
              (CapturedKey{false, VK_RMENU, 1300}));
    event = {};
    event.vkCode = 'Q';
    EXPECT_FALSE(HookKeyboardCapture::capturedKey(WM_KEYUP, event, 0).press);
}

class HookKeyboardCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDesktop())
            GTEST_SKIP() << "no X display for the Wine desktop";
        ASSERT_NE(other.handle(), nullptr);
        SetForegroundWindow(other.handle());
        SetFocus(other.handle());
        pumpFor(300ms);
        other.keys.clear();
    }

    SystemTimeOfDayClock clock;
    HookKeyboardCapture capture{clock};
    // Another application's window, with the keyboard focus.
    TestWindow other{L"another window", {150, 150, 450, 350}};
    User user;
};

TEST_F(HookKeyboardCaptureTest, KeysArriveInOrderWithTheirTimesAndReachNoWindow)
{
    std::vector<CapturedKey> keys;
    ASSERT_TRUE(capture.start([&keys](const CapturedKey& key) { keys.push_back(key); }));
    EXPECT_TRUE(capture.capturing());
    EXPECT_FALSE(HookKeyboardCapture(clock).start([](const CapturedKey&) {}))
        << "one capture at a time";
    user.act([] {
        User::key('A', true);
        std::this_thread::sleep_for(250ms);
        User::key('A', false);
        User::key(VK_RSHIFT, true);
        User::tap('B');
        User::key(VK_RSHIFT, false);
    });
    EXPECT_TRUE(pumpUntil([&] { return keys.size() >= 6; }, 10s));
    user.join();
    pumpFor(200ms);
    ASSERT_EQ(keys.size(), 6u);
    const std::pair<bool, std::uint8_t> expected[] = {{true, 'A'}, {false, 'A'}, {true, 161},
                                                      {true, 'B'}, {false, 'B'}, {false, 161}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(keys[i].press, expected[i].first) << i;
        EXPECT_EQ(keys[i].virtualKey, expected[i].second) << i;
    }
    const int held = keys[1].timeOfDay - keys[0].timeOfDay;
    EXPECT_GE(held, 200);
    EXPECT_LT(held, 2000);
    EXPECT_TRUE(other.keys.empty()) << "the focused window saw " << other.keys.size();

    // Given back: the keys reach the window again and the capture no more.
    capture.stop();
    EXPECT_FALSE(capture.capturing());
    user.act([] { User::tap('C'); });
    EXPECT_TRUE(pumpUntil([&] { return !other.keys.empty(); }, 10s));
    user.join();
    EXPECT_EQ(keys.size(), 6u);
}

// The page, the recorder and the hook together, as the program's window holds them.
TEST_F(HookKeyboardCaptureTest, RecordingTheTypedKeysFillsTheMacroWithTheirPauses)
{
    TempDir dir;
    MacroTable table;
    RecordingWindowPort port;
    ScriptedFileDialogs dialogs;
    MacroEditor editor{table, port, dialogs, {dir.path(), dir / "Macro.dat"}};
    TestWindow window{L"Virevur", {100, 100, 700, 600}};
    SkinLayout layout;
    layout.repeatCountEditRect = {20, 20, 120, 44};
    layout.macroNameEditRect = {140, 20, 300, 44};
    layout.macroListRect = {20, 60, 200, 300};
    layout.eventListRect = {220, 60, 460, 400};
    win32::ControlColours colours;
    win32::CWyxMenu menu{colours.font()};
    win32::MacroEditorPage page{editor, window.handle(), layout, menu, colours};
    window.handler = [&page](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) {
        return page.handleMessage(hwnd, message, wParam, lParam, result);
    };
    MacroRecorder recorder{table, editor, capture, clock};
    table.addMacro(u"typed");
    page.createControls();
    editor.refreshMacroList();
    SetForegroundWindow(other.handle());
    SetFocus(other.handle());
    pumpFor(200ms);
    other.keys.clear();

    recorder.toggleRecording();
    ASSERT_TRUE(recorder.recording());
    ASSERT_TRUE(recorder.keyboardHook());
    user.act([] {
        User::key('H', true);
        std::this_thread::sleep_for(300ms);
        User::key('H', false);
        std::this_thread::sleep_for(150ms);
        User::key('I', true);
        User::key('I', false);
    });
    EXPECT_TRUE(pumpUntil([&] { return recorder.recordedCount() >= 4; }, 10s));
    user.join();
    recorder.toggleRecording();
    EXPECT_FALSE(capture.capturing());

    const MacroRecord& record = table.record(0);
    ASSERT_EQ(record.eventCount, 4);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {
        {'H', 1}, {'H', 2}, {'I', 1}, {'I', 2}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(record.event(k).code, expected[k].first) << k;
        EXPECT_EQ(record.event(k).action, expected[k].second) << k;
    }
    EXPECT_GE(record.delay(0), 250);
    EXPECT_LT(record.delay(0), 2000);
    EXPECT_GE(record.delay(1), 100);
    EXPECT_LT(record.delay(1), 2000);
    EXPECT_EQ(record.delay(3), 30);
    EXPECT_TRUE(other.keys.empty()) << "the focused window saw " << other.keys.size();
    EXPECT_TRUE(window.keys.empty());

    // The event list shows them as they came, the last line selected.
    auto& events = *page.eventList();
    ASSERT_EQ(events.lineCount(), 7);
    EXPECT_EQ(events.lineText(0), "[↓]H");
    EXPECT_EQ(events.lineText(6), "[↑]I");
    EXPECT_EQ(events.selectedLine(), 6);
    EXPECT_EQ(editor.pressCount(), 2);
    EXPECT_EQ(editor.releaseCount(), 2);
}

} // namespace
} // namespace virevur::test
