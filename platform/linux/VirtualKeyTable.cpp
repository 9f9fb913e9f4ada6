#include "platform/linux/VirtualKeyTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>

namespace virevur
{

namespace
{

constexpr std::size_t kMaxRows = 256;

struct Rows {
    std::array<VirtualKeyBinding, kMaxRows> rows{};
    std::size_t count = 0;

    constexpr void add(std::uint8_t virtualKey, std::uint32_t keysym, std::uint16_t evdevCode,
                       KeyUse use = KeyUse::playAndRecord)
    {
        rows[count++] = {virtualKey, keysym, evdevCode, use};
    }
};

constexpr Rows kTable = [] {
    Rows t;
    t.add(0x08, XK_BackSpace, KEY_BACKSPACE);
    t.add(0x09, XK_Tab, KEY_TAB);
    t.add(0x09, XK_ISO_Left_Tab, 0, KeyUse::recordOnly); // Shift+Tab
    t.add(0x0C, XK_Clear, KEY_CLEAR);
    t.add(0x0C, XK_KP_Begin, 0, KeyUse::recordOnly); // keypad 5 with NumLock off
    t.add(0x0D, XK_Return, KEY_ENTER);
    t.add(0x0D, XK_KP_Enter, KEY_KPENTER, KeyUse::recordOnly);
    // The generic modifiers play as the left keys; those keys record as LSHIFT, LCONTROL, LMENU.
    t.add(0x10, XK_Shift_L, KEY_LEFTSHIFT, KeyUse::playOnly);
    t.add(0x11, XK_Control_L, KEY_LEFTCTRL, KeyUse::playOnly);
    t.add(0x12, XK_Alt_L, KEY_LEFTALT, KeyUse::playOnly);
    t.add(0x13, XK_Pause, KEY_PAUSE);
    t.add(0x14, XK_Caps_Lock, KEY_CAPSLOCK);
    // Input-method keys. IME on/off (0x16, 0x1A), final (0x18) and accept (0x1E) have no X
    // keysym and no evdev key; junja and mode change have a keysym but no key of their own.
    t.add(0x15, XK_Hangul, KEY_HANGEUL);
    t.add(0x17, XK_Hangul_Jeonja, 0);
    t.add(0x19, XK_Hangul_Hanja, KEY_HANJA);
    t.add(0x19, XK_Kanji, 0, KeyUse::recordOnly);
    t.add(0x1B, XK_Escape, KEY_ESC);
    t.add(0x1C, XK_Henkan, KEY_HENKAN);
    t.add(0x1D, XK_Muhenkan, KEY_MUHENKAN);
    t.add(0x1F, XK_Mode_switch, 0);
    t.add(0x20, XK_space, KEY_SPACE);
    t.add(0x21, XK_Prior, KEY_PAGEUP);
    t.add(0x22, XK_Next, KEY_PAGEDOWN);
    t.add(0x23, XK_End, KEY_END);
    t.add(0x24, XK_Home, KEY_HOME);
    t.add(0x25, XK_Left, KEY_LEFT);
    t.add(0x26, XK_Up, KEY_UP);
    t.add(0x27, XK_Right, KEY_RIGHT);
    t.add(0x28, XK_Down, KEY_DOWN);
    t.add(0x29, XK_Select, KEY_SELECT);
    t.add(0x2A, XK_Print, KEY_PRINT, KeyUse::playOnly); // the old print key; X has one Print
    t.add(0x2A, 0, KEY_PRINT, KeyUse::recordOnly);
    t.add(0x2B, XK_Execute, 0);
    t.add(0x2C, XK_Print, KEY_SYSRQ);
    t.add(0x2D, XK_Insert, KEY_INSERT);
    t.add(0x2E, XK_Delete, KEY_DELETE);
    t.add(0x2F, XK_Help, KEY_HELP);
    constexpr std::uint16_t digitCodes[10] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4,
                                              KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    for (int d = 0; d <= 9; ++d)
        t.add(static_cast<std::uint8_t>(0x30 + d), XK_0 + d, digitCodes[d]);
    constexpr std::uint16_t letterCodes[26] = {
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (int i = 0; i < 26; ++i)
        t.add(static_cast<std::uint8_t>(0x41 + i), XK_a + i, letterCodes[i]);
    t.add(0x5B, XK_Super_L, KEY_LEFTMETA);
    t.add(0x5C, XK_Super_R, KEY_RIGHTMETA);
    t.add(0x5D, XK_Menu, KEY_COMPOSE); // the Applications key
    t.add(0x5F, XF86XK_Sleep, KEY_SLEEP);
    constexpr std::uint16_t keypadCodes[10] = {KEY_KP0, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4,
                                               KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9};
    for (int i = 0; i <= 9; ++i)
        t.add(static_cast<std::uint8_t>(0x60 + i), XK_KP_0 + i, keypadCodes[i]);
    t.add(0x6A, XK_KP_Multiply, KEY_KPASTERISK);
    t.add(0x6B, XK_KP_Add, KEY_KPPLUS);
    t.add(0x6C, XK_KP_Separator, KEY_KPCOMMA);
    t.add(0x6D, XK_KP_Subtract, KEY_KPMINUS);
    t.add(0x6E, XK_KP_Decimal, KEY_KPDOT);
    t.add(0x6F, XK_KP_Divide, KEY_KPSLASH);
    constexpr std::uint16_t functionCodes[24] = {
        KEY_F1,  KEY_F2,  KEY_F3,  KEY_F4,  KEY_F5,  KEY_F6,  KEY_F7,  KEY_F8,
        KEY_F9,  KEY_F10, KEY_F11, KEY_F12, KEY_F13, KEY_F14, KEY_F15, KEY_F16,
        KEY_F17, KEY_F18, KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F23, KEY_F24};
    for (int i = 0; i < 24; ++i)
        t.add(static_cast<std::uint8_t>(0x70 + i), XK_F1 + i, functionCodes[i]);
    t.add(0x90, XK_Num_Lock, KEY_NUMLOCK);
    t.add(0x91, XK_Scroll_Lock, KEY_SCROLLLOCK);
    t.add(0xA0, XK_Shift_L, KEY_LEFTSHIFT);
    t.add(0xA1, XK_Shift_R, KEY_RIGHTSHIFT);
    t.add(0xA2, XK_Control_L, KEY_LEFTCTRL);
    t.add(0xA3, XK_Control_R, KEY_RIGHTCTRL);
    t.add(0xA4, XK_Alt_L, KEY_LEFTALT);
    t.add(0xA5, XK_Alt_R, KEY_RIGHTALT);
    t.add(0xA5, XK_ISO_Level3_Shift, 0, KeyUse::recordOnly); // right Alt as AltGr
    // Browser, media and launch keys.
    t.add(0xA6, XF86XK_Back, KEY_BACK);
    t.add(0xA7, XF86XK_Forward, KEY_FORWARD);
    t.add(0xA8, XF86XK_Reload, KEY_REFRESH);
    t.add(0xA9, XF86XK_Stop, KEY_STOP);
    t.add(0xAA, XF86XK_Search, KEY_SEARCH);
    t.add(0xAB, XF86XK_Favorites, KEY_BOOKMARKS);
    t.add(0xAC, XF86XK_HomePage, KEY_HOMEPAGE);
    t.add(0xAD, XF86XK_AudioMute, KEY_MUTE);
    t.add(0xAE, XF86XK_AudioLowerVolume, KEY_VOLUMEDOWN);
    t.add(0xAF, XF86XK_AudioRaiseVolume, KEY_VOLUMEUP);
    t.add(0xB0, XF86XK_AudioNext, KEY_NEXTSONG);
    t.add(0xB1, XF86XK_AudioPrev, KEY_PREVIOUSSONG);
    t.add(0xB2, XF86XK_AudioStop, KEY_STOPCD);
    t.add(0xB3, XF86XK_AudioPlay, KEY_PLAYPAUSE);
    t.add(0xB4, XF86XK_Mail, KEY_MAIL);
    t.add(0xB5, XF86XK_AudioMedia, KEY_MEDIA);
    // Application keys 1 and 2 open the computer folder and the calculator by default there.
    t.add(0xB6, XF86XK_MyComputer, KEY_COMPUTER);
    t.add(0xB7, XF86XK_Calculator, KEY_CALC);
    t.add(0xBA, XK_semicolon, KEY_SEMICOLON);
    t.add(0xBB, XK_equal, KEY_EQUAL);
    t.add(0xBC, XK_comma, KEY_COMMA);
    t.add(0xBD, XK_minus, KEY_MINUS);
    t.add(0xBE, XK_period, KEY_DOT);
    t.add(0xBF, XK_slash, KEY_SLASH);
    t.add(0xC0, XK_grave, KEY_GRAVE);
    t.add(0xDB, XK_bracketleft, KEY_LEFTBRACE);
    t.add(0xDC, XK_backslash, KEY_BACKSLASH);
    t.add(0xDD, XK_bracketright, KEY_RIGHTBRACE);
    t.add(0xDE, XK_apostrophe, KEY_APOSTROPHE);
    t.add(0xE2, XK_less, KEY_102ND);
    // The keypad with NumLock off records as the navigation keys it then is.
    t.add(0x21, XK_KP_Prior, 0, KeyUse::recordOnly);
    t.add(0x22, XK_KP_Next, 0, KeyUse::recordOnly);
    t.add(0x23, XK_KP_End, 0, KeyUse::recordOnly);
    t.add(0x24, XK_KP_Home, 0, KeyUse::recordOnly);
    t.add(0x25, XK_KP_Left, 0, KeyUse::recordOnly);
    t.add(0x26, XK_KP_Up, 0, KeyUse::recordOnly);
    t.add(0x27, XK_KP_Right, 0, KeyUse::recordOnly);
    t.add(0x28, XK_KP_Down, 0, KeyUse::recordOnly);
    t.add(0x2D, XK_KP_Insert, 0, KeyUse::recordOnly);
    t.add(0x2E, XK_KP_Delete, 0, KeyUse::recordOnly);
    return t;
}();

// Row index of each virtual key's playing row, -1 for none.
constexpr std::array<std::int16_t, 256> kPlayRow = [] {
    std::array<std::int16_t, 256> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < kTable.count; ++i) {
        const VirtualKeyBinding& row = kTable.rows[i];
        if (row.use != KeyUse::recordOnly && index[row.virtualKey] < 0)
            index[row.virtualKey] = static_cast<std::int16_t>(i);
    }
    return index;
}();

const VirtualKeyBinding* playRow(std::uint8_t virtualKey)
{
    const int index = kPlayRow[virtualKey];
    return index < 0 ? nullptr : &kTable.rows[static_cast<std::size_t>(index)];
}

template <typename Matches> std::uint8_t recordedKey(Matches matches)
{
    for (const VirtualKeyBinding& row : virtualKeyBindings())
        if (row.use != KeyUse::playOnly && matches(row))
            return row.virtualKey;
    return 0;
}

} // namespace

std::span<const VirtualKeyBinding> virtualKeyBindings()
{
    return {kTable.rows.data(), kTable.count};
}

std::uint32_t keysymForVirtualKey(std::uint8_t virtualKey)
{
    const VirtualKeyBinding* row = playRow(virtualKey);
    return row ? row->keysym : 0;
}

std::uint16_t evdevCodeForVirtualKey(std::uint8_t virtualKey)
{
    const VirtualKeyBinding* row = playRow(virtualKey);
    return row ? row->evdevCode : 0;
}

std::uint8_t virtualKeyForKeysym(std::uint32_t keysym)
{
    if (keysym == 0)
        return 0;
    if (keysym >= XK_A && keysym <= XK_Z)
        keysym += XK_a - XK_A;
    return recordedKey([keysym](const VirtualKeyBinding& row) { return row.keysym == keysym; });
}

std::uint8_t virtualKeyForEvdevCode(std::uint16_t evdevCode)
{
    if (evdevCode == KEY_RESERVED)
        return 0;
    return recordedKey(
        [evdevCode](const VirtualKeyBinding& row) { return row.evdevCode == evdevCode; });
}

bool isNumLockDependentKey(std::uint8_t virtualKey)
{
    return (virtualKey >= 0x60 && virtualKey <= 0x69) || virtualKey == 0x6E;
}

std::vector<std::uint16_t> playableEvdevCodes()
{
    std::vector<std::uint16_t> codes;
    for (const VirtualKeyBinding& row : virtualKeyBindings())
        if (row.use != KeyUse::recordOnly && row.evdevCode != 0)
            codes.push_back(row.evdevCode);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

} // namespace virevur
