#include "platform/linux/X11InputSynth.h"
#include "driver/MacroPlayer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, ...) clash with GoogleTest's names: include it last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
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
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 200, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XSelectInput(display, window,
                     KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                         StructureNotifyMask);
        XMapRaised(display, window);
        XEvent event;
        do {
            XNextEvent(display, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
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
    std::vector<Arrived> collect(std::size_t count)
    {
        std::vector<Arrived> arrived;
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (arrived.size() < count && std::chrono::steady_clock::now() < deadline) {
            if (XPending(display) == 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease)
                arrived.push_back({event.type, XLookupKeysym(&event.xkey, 0)});
            else if (event.type == ButtonPress || event.type == ButtonRelease)
                arrived.push_back({event.type, event.xbutton.button});
        }
        return arrived;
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

TEST(X11KeysymTest, EveryNamedKeyHasAKeysym)
{
    const std::uint8_t named[] = {0x08, 0x0D, 0x10, 0x14, 0x1B, 0x20, 0x2C, 0x41, 0x5A,
                                  0x30, 0x5B, 0x5C, 0x5D, 0x60, 0x6F, 0x70, 0x87, 0x90,
                                  0x91, 0xA0, 0xA5, 0xAD, 0xBA, 0xC0, 0xDB, 0xDE};
    for (std::uint8_t vk : named)
        EXPECT_NE(X11InputSynth::keysymFor(vk), 0u) << int(vk);
    EXPECT_EQ(X11InputSynth::keysymFor(0x07), 0u);
    EXPECT_EQ(X11InputSynth::keysymFor(0xF0), 0u);
}

} // namespace
} // namespace virevur
