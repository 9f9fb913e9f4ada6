#include "platform/linux/LinuxKeyboardCapture.h"

#include <gtest/gtest.h>

#include <X11/X.h>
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

// Where no program may take the keyboard, recording has the window's own keys, named by the
// symbol the keyboard's keymap gives them (another layout, a virtual keyboard binding its
// symbols to spare codes), by their position (Wayland and XWayland keycodes are evdev codes + 8)
// where the symbol is of the Shift or AltGr level or not in the table.
TEST(LinuxKeyboardCaptureTest, WindowKeysTranslateByKeysymThenPosition)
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
        {{KEY_1 + 8, XK_exclam, ShiftMask}, '1'},
        {{KEY_COMMA + 8, XK_less, ShiftMask}, 0xBC},
        {{KEY_102ND + 8, XK_less, 0}, 0xE2},
        {{KEY_RIGHTALT + 8, XK_ISO_Level3_Shift, 0}, 0xA5},
        {{KEY_Q + 8, XK_at, Mod5Mask}, 'Q'},
        // Keypad 7 without Num Lock is Home, as the X11 capture records it.
        {{KEY_KP7 + 8, XK_KP_Home, 0}, 0x24},
        {{KEY_KP7 + 8, XK_KP_7, Mod2Mask}, 0x67},
        // Another layout (AZERTY's A where QWERTY has Q) and a virtual keyboard's spare code.
        {{KEY_Q + 8, XK_a, 0}, 'A'},
        {{KEY_A + 8, XK_q, 0}, 'Q'},
        {{KEY_F24 + 8 + 40, XK_z, 0}, 'Z'},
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
