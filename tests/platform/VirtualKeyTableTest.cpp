#include "platform/linux/VirtualKeyTable.h"
#include "driver/MacroPlayer.h"
#include "macros/MacroEventText.h"
#include "platform/ScanCodes.h"

#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <map>
#include <set>

namespace virevur
{
namespace
{

// The generic keys play as the left ones (and the old Print key as Print Screen in X), so in
// reverse they come back as those.
std::uint8_t recordedAs(std::uint8_t virtualKey, bool evdev)
{
    switch (virtualKey) {
    case 0x10:
        return 0xA0;
    case 0x11:
        return 0xA2;
    case 0x12:
        return 0xA4;
    case 0x2A:
        return evdev ? 0x2A : 0x2C;
    default:
        return virtualKey;
    }
}

TEST(VirtualKeyTableTest, EveryPlayableKeyRoundTripsToAKeyThatPlaysTheSame)
{
    int keysyms = 0, codes = 0;
    for (int vk = 0; vk < 256; ++vk) {
        const auto virtualKey = static_cast<std::uint8_t>(vk);
        if (const std::uint32_t keysym = keysymForVirtualKey(virtualKey)) {
            ++keysyms;
            const std::uint8_t back = virtualKeyForKeysym(keysym);
            EXPECT_EQ(back, recordedAs(virtualKey, false)) << "keysym of 0x" << std::hex << vk;
            EXPECT_EQ(keysymForVirtualKey(back), keysym) << "keysym of 0x" << std::hex << vk;
        }
        if (const std::uint16_t code = evdevCodeForVirtualKey(virtualKey)) {
            ++codes;
            const std::uint8_t back = virtualKeyForEvdevCode(code);
            EXPECT_EQ(back, recordedAs(virtualKey, true)) << "code of 0x" << std::hex << vk;
            EXPECT_EQ(evdevCodeForVirtualKey(back), code) << "code of 0x" << std::hex << vk;
        }
    }
    EXPECT_GE(keysyms, 150);
    EXPECT_GE(codes, 140);
}

// What a keyboard capture sees and the code the recorded macro must hold: left/right-specific
// modifiers, the Windows keys, the keypad in both NumLock states, shifted letters.
TEST(VirtualKeyTableTest, CapturedKeysRecordAsTheKeysThatPlayThemBack)
{
    const std::map<std::uint32_t, std::uint8_t> byKeysym = {
        {XK_Shift_L, 160},
        {XK_Shift_R, 161},
        {XK_Control_L, 162},
        {XK_Control_R, 163},
        {XK_Alt_L, 164},
        {XK_Alt_R, 165},
        {XK_ISO_Level3_Shift, 165},
        {XK_Super_L, 91},
        {XK_Super_R, 92},
        {XK_KP_0, 96},
        {XK_KP_9, 105},
        {XK_KP_Decimal, 110},
        {XK_KP_Insert, 45},
        {XK_KP_End, 35},
        {XK_KP_Begin, 12},
        {XK_KP_Delete, 46},
        {XK_KP_Enter, 13},
        {XK_a, 0x41},
        {XK_A, 0x41},
        {XK_Z, 0x5A},
        {XK_Print, 44},
        {XK_ISO_Left_Tab, 9},
        {XK_Kanji, 0x19},
        {XK_Henkan_Mode, 0x1C}, // alias of Henkan
        {XK_F35, 0},
        {XK_exclam, 0},
        {0, 0}};
    for (const auto& [keysym, expected] : byKeysym)
        EXPECT_EQ(virtualKeyForKeysym(keysym), expected) << "keysym 0x" << std::hex << keysym;

    const std::map<std::uint16_t, std::uint8_t> byCode = {
        {KEY_LEFTSHIFT, 160}, {KEY_RIGHTSHIFT, 161}, {KEY_LEFTCTRL, 162}, {KEY_RIGHTCTRL, 163},
        {KEY_LEFTALT, 164},   {KEY_RIGHTALT, 165},   {KEY_LEFTMETA, 91},  {KEY_RIGHTMETA, 92},
        {KEY_KP0, 96},        {KEY_KPDOT, 110},      {KEY_KPENTER, 13},   {KEY_SYSRQ, 44},
        {KEY_PRINT, 42},      {BTN_LEFT, 0},         {KEY_RESERVED, 0}};
    for (const auto& [code, expected] : byCode)
        EXPECT_EQ(virtualKeyForEvdevCode(code), expected) << "code " << code;
}

TEST(VirtualKeyTableTest, NoKeysymOrCodeRecordsAsTwoKeys)
{
    std::set<std::uint32_t> keysyms;
    std::set<std::uint16_t> codes;
    for (const VirtualKeyBinding& row : virtualKeyBindings()) {
        if (row.use == KeyUse::playOnly)
            continue;
        if (row.keysym != 0) {
            EXPECT_TRUE(keysyms.insert(row.keysym).second) << "keysym 0x" << std::hex << row.keysym;
        }
        if (row.evdevCode != 0) {
            EXPECT_TRUE(codes.insert(row.evdevCode).second) << "code " << row.evdevCode;
        }
    }
}

// The keys the browser, launch and input-method codes play as.
TEST(VirtualKeyTableTest, BrowserLaunchAndInputMethodKeysHaveTheirKeysyms)
{
    const std::map<std::uint8_t, std::uint32_t> expected = {
        {0xA6, XF86XK_Back},
        {0xA7, XF86XK_Forward},
        {0xA8, XF86XK_Reload},
        {0xA9, XF86XK_Stop},
        {0xAA, XF86XK_Search},
        {0xAB, XF86XK_Favorites},
        {0xAC, XF86XK_HomePage},
        {0xB4, XF86XK_Mail},
        {0xB5, XF86XK_AudioMedia},
        {0xB6, XF86XK_MyComputer},
        {0xB7, XF86XK_Calculator},
        {0x15, XK_Hangul},
        {0x17, XK_Hangul_Jeonja},
        {0x19, XK_Hangul_Hanja},
        {0x1C, XK_Henkan},
        {0x1D, XK_Muhenkan},
        {0x1F, XK_Mode_switch},
        // No keysym: IME on, final, IME off, accept.
        {0x16, 0},
        {0x18, 0},
        {0x1A, 0},
        {0x1E, 0}};
    for (const auto& [vk, keysym] : expected)
        EXPECT_EQ(keysymForVirtualKey(vk), keysym) << "virtual key 0x" << std::hex << int(vk);
}

// Every key the macro editor can name plays, in X and through uinput, except those the
// systems have no key for.
TEST(VirtualKeyTableTest, EveryNamedKeyPlays)
{
    const std::set<int> noKeysym = {0x18, 0x1E};                 // final, accept
    const std::set<int> noCode = {0x17, 0x18, 0x1E, 0x1F, 0x2B}; // junja .. execute
    for (int code = 1; code < 0xF0; ++code) {
        const auto vk = static_cast<std::uint8_t>(code);
        if (macroKeyName(vk) == "不可录制")
            continue;
        EXPECT_EQ(keysymForVirtualKey(vk) != 0, !noKeysym.contains(code))
            << macroKeyName(vk) << " 0x" << std::hex << code;
        EXPECT_EQ(evdevCodeForVirtualKey(vk) != 0, !noCode.contains(code))
            << macroKeyName(vk) << " 0x" << std::hex << code;
    }
    EXPECT_EQ(keysymForVirtualKey(0x07), 0u);
    EXPECT_EQ(evdevCodeForVirtualKey(0xF0), 0u);
}

// The evdev codes of the classic keys are their set-1 scan codes, so the two tables, written
// apart, check each other. Keys sent with the extended-key flag (E0-prefixed scan codes), Pause
// (E1-prefixed), Clear (a key of its own in evdev) and the right Windows and Sleep keys
// (E0-prefixed too, without the flag) have other codes.
TEST(VirtualKeyTableTest, ClassicKeysTakeTheirScanCodesAsEvdevCodes)
{
    int checked = 0;
    for (int code = 0; code < 256; ++code) {
        const auto vk = static_cast<std::uint8_t>(code);
        const std::uint8_t scan = pcScanCode(vk);
        if (scan == 0 || scan > KEY_F12 || MacroPlayer::isExtendedKey(vk) || code == 0x13 ||
            code == 0x0C || code == 0x5C || code == 0x5F)
            continue;
        ++checked;
        EXPECT_EQ(evdevCodeForVirtualKey(vk), scan) << "virtual key 0x" << std::hex << code;
    }
    EXPECT_GE(checked, 80);
}

TEST(VirtualKeyTableTest, PlayableCodesAreSortedOnceEachAndPlayOnly)
{
    const std::vector<std::uint16_t> codes = playableEvdevCodes();
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    for (std::uint16_t code : {KEY_A, KEY_LEFTCTRL, KEY_F4, KEY_MUTE, KEY_NUMLOCK, KEY_KP0})
        EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), code)) << code;
    EXPECT_FALSE(std::binary_search(codes.begin(), codes.end(), std::uint16_t{KEY_KPENTER}));
}

} // namespace
} // namespace virevur
