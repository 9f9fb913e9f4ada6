#include "platform/linux/LinuxKeyboardCapture.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <linux/input-event-codes.h>

namespace virevur
{
namespace
{

TEST(LinuxKeyboardCaptureTest, WaylandSessionFromTheSessionTypeFirst)
{
    struct Case {
        const char* sessionType;
        const char* waylandDisplay;
        bool wayland;
    };
    const Case cases[] = {
        {"wayland", nullptr, true}, {"x11", "wayland-0", false}, {nullptr, "wayland-0", true},
        {"tty", "", false},         {nullptr, nullptr, false},   {"", "wayland-1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWaylandSession(c.sessionType, c.waylandDisplay), c.wayland)
            << (c.sessionType ? c.sessionType : "(unset)") << " / "
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
}

// Where no program may take the keyboard, recording has the window's own keys, numbered by
// their position (Wayland and XWayland keycodes are evdev codes + 8) whatever the modifiers
// made of their symbols.
TEST(LinuxKeyboardCaptureTest, WindowKeysOnlyTranslateByPositionThenKeysym)
{
    WindowKeyboardOnly keyboard;
    EXPECT_FALSE(keyboard.start([](const CapturedKey&) {}));
    EXPECT_FALSE(keyboard.capturing());
    struct Case {
        WindowKey key;
        std::uint8_t virtualKey;
    };
    const Case cases[] = {
        {{KEY_A + 8, XK_A, 0}, 'A'},
        {{KEY_1 + 8, XK_exclam, 0}, '1'},
        {{KEY_COMMA + 8, XK_less, 0}, 0xBC},
        {{KEY_RIGHTALT + 8, XK_ISO_Level3_Shift, 0}, 0xA5},
        {{KEY_KP7 + 8, XK_KP_Home, 0}, 0x67},
        {{0, XK_F13, 0}, 0x7C},
        {{0, XK_exclam, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboard.virtualKeyOfWindowKey(c.key), c.virtualKey)
            << "keycode " << c.key.keycode << ", keysym 0x" << std::hex << c.key.keysym;
}

TEST(LinuxKeyboardCaptureTest, NoDisplayGivesTheWindowsKeysOnly)
{
    SystemTimeOfDayClock clock;
    const auto capture = openKeyboardCapture([](std::function<void()>) {}, clock, ":999");
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(capture->start([](const CapturedKey&) {}));
}

} // namespace
} // namespace virevur
