#include "platform/linux/X11KeyboardCapture.h"
#include "macros/MacroRecorder.h"
#include "platform/TimeOfDayClock.h"
#include "platform/linux/VirtualKeyTable.h"
#include "platform/linux/X11InputSynth.h"
#include "tests/macros/FakeRecordingPage.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, ...) clash with GoogleTest's names: include it last.
#include "XServerConnection.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace virevur
{

void PrintTo(const CapturedKey& key, std::ostream* os)
{
    *os << (key.press ? "press 0x" : "release 0x") << std::hex << int(key.virtualKey);
}

namespace
{

using namespace std::chrono_literals;

// Another application: an X client of its own with a mapped window that has the keyboard focus
// and selects key events; it also plays the user's keyboard through XTest. The test's thread is
// the window thread: tasks the capture posts run when the test pumps them.
class X11KeyboardCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        display = test::connectToXServer();
        ASSERT_NE(display, nullptr) << "cannot connect to the X server";
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor));
        window = test::openFocusedWindow(display, KeyPressMask | KeyReleaseMask);
        XSync(display, True);
        capture = std::make_unique<X11KeyboardCapture>(
            [this](std::function<void()> task) {
                std::lock_guard lock(mutex);
                tasks.push_back(std::move(task));
            },
            timeOfDay);
    }

    void TearDown() override
    {
        capture.reset();
        if (display) {
            XkbLockModifiers(display, XkbUseCoreKbd, 0xFF, 0);
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    bool startCapture()
    {
        // What and in which order; when is the recorder's business.
        return capture->start([this](const CapturedKey& key) {
            captured.push_back({key.press, key.virtualKey});
        });
    }

    // Runs the tasks posted so far on this thread.
    void pump()
    {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(tasks);
        }
        for (auto& task : ready)
            task();
    }

    // Pumps until count keys were captured in all, or the wait is over.
    void pumpUntil(std::size_t count, std::chrono::milliseconds wait = 2s)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (captured.size() < count && std::chrono::steady_clock::now() < deadline) {
            pump();
            std::this_thread::sleep_for(1ms);
        }
    }

    // The key events that reached the other application's window within the wait.
    std::vector<XKeyEvent> windowKeys(std::size_t count, std::chrono::milliseconds wait)
    {
        std::vector<XKeyEvent> keys;
        for (XEvent& event : test::collectInputEvents(display, count, wait))
            keys.push_back(event.xkey);
        return keys;
    }

    // A key of the server's keyboard map, as a user at the keyboard would press it.
    bool key(KeySym keysym, bool press)
    {
        const KeyCode keycode = XKeysymToKeycode(display, keysym);
        if (keycode == 0)
            return false;
        XTestFakeKeyEvent(display, keycode, press ? True : False, CurrentTime);
        XSync(display, False);
        return true;
    }
    void tap(KeySym keysym)
    {
        ASSERT_TRUE(key(keysym, true)) << "keysym 0x" << std::hex << keysym;
        ASSERT_TRUE(key(keysym, false));
    }

    Display* display = nullptr;
    Window window = 0;
    SystemTimeOfDayClock timeOfDay;
    std::unique_ptr<X11KeyboardCapture> capture;
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    std::vector<CapturedKey> captured;
};

TEST_F(X11KeyboardCaptureTest, TakesEveryKeyFromOtherApplicationsUntilStopped)
{
    ASSERT_TRUE(startCapture());
    EXPECT_TRUE(capture->capturing());

    tap(XK_a);
    ASSERT_TRUE(key(XK_Shift_L, true));
    tap(XK_1); // gives "!" with Shift, records as the 1 key
    ASSERT_TRUE(key(XK_Shift_L, false));
    tap(XK_Control_R);
    tap(XK_Super_L);
    tap(XK_F10);
    const std::vector<CapturedKey> expected = {
        {true, 'A'},  {false, 'A'},  {true, 0xA0}, {true, '1'},   {false, '1'}, {false, 0xA0},
        {true, 0xA3}, {false, 0xA3}, {true, 0x5B}, {false, 0x5B}, {true, 121},  {false, 121},
    };
    pumpUntil(expected.size());
    EXPECT_EQ(captured, expected);
    EXPECT_TRUE(windowKeys(1, 200ms).empty()) << "the grab kept every key from the window";

    capture->stop();
    EXPECT_FALSE(capture->capturing());
    tap(XK_b);
    const std::vector<XKeyEvent> arrived = windowKeys(2, 2s);
    ASSERT_EQ(arrived.size(), 2u) << "keys reach the other application again";
    EXPECT_EQ(arrived[0].type, KeyPress);
    EXPECT_EQ(XLookupKeysym(const_cast<XKeyEvent*>(&arrived[0]), 0), static_cast<KeySym>(XK_b));
    pump();
    EXPECT_EQ(captured.size(), expected.size());
}

TEST_F(X11KeyboardCaptureTest, KeysQueuedForTheWindowThreadAreDroppedByStop)
{
    ASSERT_TRUE(startCapture());
    tap(XK_a);
    // Wait until the capture's thread has posted both keys, without running them.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (tasks.size() == 2 || std::chrono::steady_clock::now() > deadline)
                break;
        }
        std::this_thread::sleep_for(1ms);
    }
    capture->stop();
    pump();
    EXPECT_TRUE(captured.empty());
    // A new capture delivers again.
    ASSERT_TRUE(startCapture());
    tap(XK_c);
    pumpUntil(2);
    EXPECT_EQ(captured, (std::vector<CapturedKey>{{true, 'C'}, {false, 'C'}}));
}

// The server repeats a held key; with detectable auto-repeat there is no release between the
// repeated presses, so the recorder's repeat filter sees key-downs only.
TEST_F(X11KeyboardCaptureTest, HeldKeyRepeatsItsPressWithoutReleases)
{
    XkbDescPtr controls = XkbGetMap(display, 0, XkbUseCoreKbd);
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(XkbGetControls(display, XkbRepeatKeysMask, controls), Success);
    const unsigned repeatDelay = controls->ctrls->repeat_delay;
    const unsigned repeatInterval = controls->ctrls->repeat_interval;
    XkbFreeKeyboard(controls, 0, True);
    XAutoRepeatOn(display);

    ASSERT_TRUE(startCapture());
    ASSERT_TRUE(key(XK_a, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(repeatDelay + 4 * repeatInterval));
    ASSERT_TRUE(key(XK_a, false));
    pumpUntil(4);
    // Let whatever else is on its way arrive.
    std::this_thread::sleep_for(50ms);
    pump();
    ASSERT_GE(captured.size(), 3u) << "the server repeated the held key";
    for (std::size_t i = 0; i + 1 < captured.size(); ++i)
        EXPECT_EQ(captured[i], (CapturedKey{true, 'A'})) << i;
    EXPECT_EQ(captured.back(), (CapturedKey{false, 'A'}));
}

// What the synthetic-input adapter plays, the capture records as the same virtual key, also for
// keys whose keysyms it bound to spare keycodes (and moved between them): a recorded key plays
// back as itself and the other way round.
TEST_F(X11KeyboardCaptureTest, EveryPlayedKeyRecordsAsTheKeyThatPlaysIt)
{
    X11InputSynth synth;
    ASSERT_TRUE(synth.isOpen());
    ASSERT_TRUE(startCapture());
    int played = 0;
    for (int vk = 1; vk < 0xF0; ++vk) {
        const auto virtualKey = static_cast<std::uint8_t>(vk);
        const std::uint32_t keysym = keysymForVirtualKey(virtualKey);
        if (keysym == 0)
            continue;
        ++played;
        captured.clear();
        synth.key(virtualKey, 0, 0);
        synth.key(virtualKey, 0, InputSynth::kKeyUp);
        pumpUntil(2);
        // The generic modifiers play as the left ones, the old Print key as Print Screen.
        const std::uint8_t recorded = virtualKeyForKeysym(keysym);
        ASSERT_EQ(captured, (std::vector<CapturedKey>{{true, recorded}, {false, recorded}}))
            << "virtual key 0x" << std::hex << vk;
        EXPECT_EQ(keysymForVirtualKey(recorded), keysym);
    }
    EXPECT_GE(played, 150);
}

// The keypad gives its digits while NumLock is on and its navigation keys while it is off or
// Shift is held, as the keys it then is.
TEST_F(X11KeyboardCaptureTest, KeypadFollowsNumLock)
{
    const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    ASSERT_NE(numLock, 0u);
    const KeySym keypadSeven = XK_KP_Home; // the key's first keysym
    ASSERT_NE(XKeysymToKeycode(display, keypadSeven), 0);
    ASSERT_TRUE(startCapture());
    tap(keypadSeven);
    XkbLockModifiers(display, XkbUseCoreKbd, numLock, numLock);
    XSync(display, False);
    tap(keypadSeven);
    ASSERT_TRUE(key(XK_Shift_L, true));
    tap(keypadSeven);
    ASSERT_TRUE(key(XK_Shift_L, false));
    pumpUntil(8);
    const std::vector<CapturedKey> expected = {
        {true, 0x24}, {false, 0x24}, {true, 0x67},  {false, 0x67},
        {true, 0xA0}, {true, 0x24},  {false, 0x24}, {false, 0xA0},
    };
    EXPECT_EQ(captured, expected);
}

// The recorder through the capture, as the record button runs it: the keys land in the macro
// with the pauses between them, the other application sees none of them, and after the stop
// it gets the keyboard back.
TEST_F(X11KeyboardCaptureTest, RecordingTakesTheKeyboardAndMeasuresThePauses)
{
    MacroTable table;
    table.addMacro(u"Greeting");
    test::FakeRecordingPage page(table);
    page.macroLines = {u"Greeting"};
    page.selectedLine = 0;
    MacroRecorder recorder(table, page, *capture, timeOfDay);

    recorder.toggleRecording();
    ASSERT_TRUE(recorder.keyboardHook());
    // Receives through the recorder's own receiver: count what reached the macro.
    const auto pumpEvents = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (recorder.recordedCount() < count && std::chrono::steady_clock::now() < deadline) {
            pump();
            std::this_thread::sleep_for(1ms);
        }
    };
    const int gaps[] = {80, 40, 120};
    ASSERT_TRUE(key(XK_h, true));
    pumpEvents(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(gaps[0]));
    ASSERT_TRUE(key(XK_h, false));
    pumpEvents(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(gaps[1]));
    ASSERT_TRUE(key(XK_i, true));
    pumpEvents(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(gaps[2]));
    ASSERT_TRUE(key(XK_i, false));
    pumpEvents(4);
    recorder.toggleRecording();
    EXPECT_FALSE(capture->capturing());

    const MacroRecord& record = table.record(0);
    ASSERT_EQ(record.eventCount, 4);
    const MacroEvent expected[] = {{'H', 1, 0}, {'H', 2, 0}, {'I', 1, 0}, {'I', 2, 30}};
    for (std::size_t k = 0; k < 4; ++k) {
        const MacroEvent event = record.event(k);
        EXPECT_EQ(event.code, expected[k].code) << k;
        EXPECT_EQ(event.action, expected[k].action) << k;
        if (k < 3) {
            // Never shorter than the pause (but for the clock's millisecond), and only as much
            // longer as the delivery of one key took.
            EXPECT_GE(event.delay, gaps[k] - 1) << k;
            EXPECT_LT(event.delay, gaps[k] + 500) << k;
        } else {
            EXPECT_EQ(event.delay, 30);
        }
    }
    EXPECT_EQ(page.eventLines.size(), 7u);
    EXPECT_TRUE(windowKeys(1, 200ms).empty());

    tap(XK_b);
    EXPECT_EQ(windowKeys(2, 2s).size(), 2u);
}

// Another client holding the keyboard: the capture gives up after its patience and takes
// nothing.
TEST_F(X11KeyboardCaptureTest, RefusesWhileAnotherClientHoldsTheKeyboard)
{
    ASSERT_EQ(XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(display, False);
    EXPECT_FALSE(startCapture());
    EXPECT_FALSE(capture->capturing());
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(startCapture());
}

// Keys that reach the program's own window translate through the server's map as the capture
// does: by the key's unmodified keysym, the keypad by NumLock.
TEST_F(X11KeyboardCaptureTest, WindowKeysTranslateLikeCapturedOnes)
{
    const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    const auto keycodeOf = [this](KeySym keysym) {
        return static_cast<std::uint32_t>(XKeysymToKeycode(display, keysym));
    };
    struct Case {
        KeySym keysym; // the key, by its first keysym
        unsigned modifiers;
        std::uint8_t virtualKey;
    };
    const Case cases[] = {
        {XK_a, 0, 'A'},         {XK_a, ShiftMask, 'A'},
        {XK_1, ShiftMask, '1'}, {XK_comma, ShiftMask, 0xBC},
        {XK_KP_Home, 0, 0x24},  {XK_KP_Home, numLock, 0x67},
        {XK_Alt_L, 0, 0xA4},    {XK_Shift_R, ShiftMask, 0xA1},
    };
    for (const Case& c : cases) {
        const WindowKey windowKey{keycodeOf(c.keysym), 0, c.modifiers};
        EXPECT_EQ(capture->virtualKeyOfWindowKey(windowKey), c.virtualKey)
            << "keysym 0x" << std::hex << c.keysym;
    }
}

} // namespace
} // namespace virevur
