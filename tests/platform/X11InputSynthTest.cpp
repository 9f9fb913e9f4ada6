#include "platform/linux/X11InputSynth.h"
#include "driver/MacroPlayer.h"
#include "platform/Clock.h"
#include "platform/linux/VirtualKeyTable.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, ...) clash with GoogleTest's names: include it last.
#include "XServerConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;

// What arrived at the test window: type and keysym or button.
struct Arrived {
    int type;
    unsigned long detail; // keysym for key events, button number for button events
    bool operator==(const Arrived&) const = default;
};

void PrintTo(const Arrived& a, std::ostream* os)
{
    *os << "{type " << a.type << ", detail 0x" << std::hex << a.detail << "}";
}

// An X client of its own: a mapped window that has the keyboard focus and the pointer over it.
class X11InputSynthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        display = test::connectToXServer();
        ASSERT_NE(display, nullptr) << "cannot connect to the X server";
        window = test::openFocusedWindow(display, KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                                      ButtonReleaseMask);
        XWarpPointer(display, None, window, 0, 0, 0, 0, 100, 100);
        XSync(display, True); // drop whatever arrived so far
        synth = std::make_unique<X11InputSynth>();
        ASSERT_TRUE(synth->isOpen()) << "XTest is missing";
    }

    void TearDown() override
    {
        synth.reset();
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    // Collects count key and button events, waiting up to two seconds.
    std::vector<XEvent> collectEvents(std::size_t count, std::chrono::milliseconds wait = 2s)
    {
        return test::collectInputEvents(display, count, wait);
    }

    std::vector<Arrived> collect(std::size_t count)
    {
        std::vector<Arrived> arrived;
        for (XEvent& event : collectEvents(count)) {
            if (event.type == KeyPress || event.type == KeyRelease)
                arrived.push_back({event.type, XLookupKeysym(&event.xkey, 0)});
            else
                arrived.push_back({event.type, event.xbutton.button});
        }
        return arrived;
    }

    void tap(std::uint8_t virtualKey)
    {
        synth->key(virtualKey, synth->scanCodeFor(virtualKey), 0);
        synth->key(virtualKey, synth->scanCodeFor(virtualKey), InputSynth::kKeyUp);
    }

    unsigned numLockMask() { return XkbKeysymToModifiers(display, XK_Num_Lock); }

    unsigned lockedModifiers()
    {
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        return state.locked_mods;
    }

    void setNumLock(bool on)
    {
        XkbLockModifiers(display, XkbUseCoreKbd, numLockMask(), on ? numLockMask() : 0);
        XSync(display, False);
    }

    // The whole core keyboard map, to compare before and after.
    std::vector<KeySym> keyboardMap()
    {
        int minKeycode = 0, maxKeycode = 0, per = 0;
        XDisplayKeycodes(display, &minKeycode, &maxKeycode);
        KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode),
                                          maxKeycode - minKeycode + 1, &per);
        std::vector<KeySym> copy(map, map + (maxKeycode - minKeycode + 1) * per);
        XFree(map);
        return copy;
    }

    Display* display = nullptr;
    Window window = 0;
    std::unique_ptr<X11InputSynth> synth;
};

TEST_F(X11InputSynthTest, ShortcutArrivesAsKeyEventsInOrder)
{
    synth->key(0x11, 0, 0);
    synth->key(0x43, synth->scanCodeFor(0x43), 0);
    synth->key(0x43, synth->scanCodeFor(0x43), InputSynth::kKeyUp);
    synth->key(0x11, 0, InputSynth::kKeyUp);
    const std::vector<Arrived> expected = {
        {KeyPress, XK_Control_L}, {KeyPress, XK_c}, {KeyRelease, XK_c}, {KeyRelease, XK_Control_L}};
    EXPECT_EQ(collect(4), expected);
}

TEST_F(X11InputSynthTest, MacroArrivesAsKeyAndButtonEventsInOrder)
{
    SteadyClock clock;
    MacroPlayer player(*synth, clock);
    MacroRecord record;
    const MacroEvent events[] = {{0xA1, 1, 0}, {0x35, 1, 1}, {0x35, 2, 0}, {0xA1, 2, 0},
                                 {0xF0, 1, 0}, {0xF0, 2, 0}, {0xF1, 1, 0}, {0xF1, 2, 0},
                                 {0xF2, 1, 0}, {0xF2, 2, 0}, {0x07, 1, 0}}; // 0x07: no key
    for (std::size_t k = 0; k < std::size(events); ++k)
        record.setEvent(k, events[k]);
    record.eventCount = std::size(events);
    player.play(record);
    const std::vector<Arrived> expected = {
        {KeyPress, XK_Shift_R}, {KeyPress, XK_5},   {KeyRelease, XK_5}, {KeyRelease, XK_Shift_R},
        {ButtonPress, 1},       {ButtonRelease, 1}, {ButtonPress, 3},   {ButtonRelease, 3},
        {ButtonPress, 2},       {ButtonRelease, 2}};
    EXPECT_EQ(collect(expected.size() + 1), expected);
}

// The keypad's digits and decimal sign type their text whatever the NumLock state, as they do on
// the original system, and NumLock is left as it was. The server's own keypad keys would give
// KP_Insert, KP_End, ... with NumLock off.
TEST_F(X11InputSynthTest, KeypadDigitsTypeDigitsWithNumLockOffAndOn)
{
    const std::uint8_t keypad[] = {0x60, 0x61, 0x62, 0x63, 0x64, 0x65,
                                   0x66, 0x67, 0x68, 0x69, 0x6E};
    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "NumLock on" : "NumLock off");
        setNumLock(numLock);
        ASSERT_EQ((lockedModifiers() & numLockMask()) != 0, numLock);
        std::string typed;
        for (std::uint8_t vk : keypad) {
            tap(vk);
            for (XEvent& event : collectEvents(2)) {
                if (event.type != KeyPress)
                    continue;
                char text[8] = {};
                KeySym keysym = NoSymbol;
                const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
                typed.append(text, static_cast<std::size_t>(std::max(length, 0)));
            }
        }
        EXPECT_EQ(typed, "0123456789.");
        EXPECT_EQ((lockedModifiers() & numLockMask()) != 0, numLock);
    }
    setNumLock(false);
}

// Every key the table plays arrives as its keysym, also those the server's keyboard map lacks
// (browser, launch and input-method keys, F13-F24): they are bound to unused keycodes, more of
// them than Xvfb has free, so bindings are moved too. Keys without a keysym send nothing. At the
// end the borrowed keycodes are given back.
TEST_F(X11InputSynthTest, EveryPlayableKeyArrivesAsItsKeysymAndTheMapIsRestored)
{
    const std::vector<KeySym> before = keyboardMap();
    int played = 0;
    for (int vk = 1; vk < 0xF0; ++vk) {
        const auto virtualKey = static_cast<std::uint8_t>(vk);
        const KeySym expected = keysymForVirtualKey(virtualKey);
        if (expected == NoSymbol)
            continue;
        ++played;
        tap(virtualKey);
        const std::vector<Arrived> arrived = collect(2);
        ASSERT_EQ(arrived.size(), 2u) << "virtual key 0x" << std::hex << vk;
        EXPECT_EQ(arrived[0], (Arrived{KeyPress, expected})) << "virtual key 0x" << std::hex << vk;
        EXPECT_EQ(arrived[1].type, KeyRelease);
    }
    EXPECT_GE(played, 150);
    // Lock keys were among them.
    XkbLockModifiers(display, XkbUseCoreKbd, 0xFF, 0);

    for (std::uint8_t vk : {0x16, 0x18, 0x1A, 0x1E}) // IME on, final, IME off, accept
        tap(vk);
    tap(0x41);
    EXPECT_EQ(collect(1), (std::vector<Arrived>{{KeyPress, XK_a}})) << "nothing before A";
    collect(1);

    synth->close();
    EXPECT_EQ(keyboardMap(), before);
    tap(0x41); // after close: nothing
    EXPECT_TRUE(collectEvents(1, 100ms).empty());
}

// A key whose keycode was borrowed is released where it was pressed, even when another program
// changed the keyboard map meanwhile.
TEST_F(X11InputSynthTest, ReleaseGoesToTheKeycodeOfThePress)
{
    synth->key(0xA9, 0, 0); // browser stop: not in Xvfb's map
    const std::vector<XEvent> press = collectEvents(1);
    ASSERT_EQ(press.size(), 1u);
    const unsigned keycode = press[0].xkey.keycode;
    KeySym other = XK_F35;
    XChangeKeyboardMapping(display, static_cast<int>(keycode), 1, &other, 1);
    XSync(display, False);
    synth->key(0xA9, 0, InputSynth::kKeyUp);
    const std::vector<XEvent> release = collectEvents(1);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].type, KeyRelease);
    EXPECT_EQ(release[0].xkey.keycode, keycode);
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, static_cast<int>(keycode), 1, &none, 1);
    XSync(display, False);
}

} // namespace
} // namespace virevur
