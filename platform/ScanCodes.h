#pragma once

#include <array>
#include <cstdint>

namespace virevur
{

// The standard PC set-1 scan codes of the Windows virtual keys that macros and the driver's
// shortcuts can name (US layout), as the system's virtual-key-to-scan-code mapping gives them.
// Keys without a scan code of their own (media keys, IME keys) give 0.
inline constexpr std::array<std::uint8_t, 256> kPcScanCodes = [] {
    std::array<std::uint8_t, 256> t{};
    t[0x08] = 0x0E; // BACK
    t[0x09] = 0x0F; // TAB
    t[0x0C] = 0x4C; // CLEAR
    t[0x0D] = 0x1C; // RETURN
    t[0x10] = 0x2A; // SHIFT
    t[0x11] = 0x1D; // CONTROL
    t[0x12] = 0x38; // MENU (Alt)
    t[0x13] = 0x45; // PAUSE
    t[0x14] = 0x3A; // CAPITAL
    t[0x1B] = 0x01; // ESCAPE
    t[0x20] = 0x39; // SPACE
    t[0x21] = 0x49; // PRIOR
    t[0x22] = 0x51; // NEXT
    t[0x23] = 0x4F; // END
    t[0x24] = 0x47; // HOME
    t[0x25] = 0x4B; // LEFT
    t[0x26] = 0x48; // UP
    t[0x27] = 0x4D; // RIGHT
    t[0x28] = 0x50; // DOWN
    t[0x2C] = 0x54; // SNAPSHOT (the mapping's answer; the macro player sends 0x37 instead)
    t[0x2D] = 0x52; // INSERT
    t[0x2E] = 0x53; // DELETE
    t[0x30] = 0x0B; // 0
    for (int d = 1; d <= 9; ++d)
        t[0x30 + d] = static_cast<std::uint8_t>(0x01 + d); // 1..9 -> 0x02..0x0A
    constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i)
        t[0x41 + i] = letters[i];
    t[0x5B] = 0x5B; // LWIN
    t[0x5C] = 0x5C; // RWIN
    t[0x5D] = 0x5D; // APPS
    t[0x5F] = 0x5F; // SLEEP
    constexpr std::uint8_t numpad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                         0x4C, 0x4D, 0x47, 0x48, 0x49};
    for (int i = 0; i < 10; ++i)
        t[0x60 + i] = numpad[i];
    t[0x6A] = 0x37; // MULTIPLY
    t[0x6B] = 0x4E; // ADD
    t[0x6D] = 0x4A; // SUBTRACT
    t[0x6E] = 0x53; // DECIMAL
    t[0x6F] = 0x35; // DIVIDE
    for (int i = 0; i < 10; ++i)
        t[0x70 + i] = static_cast<std::uint8_t>(0x3B + i); // F1..F10
    t[0x7A] = 0x57;                                        // F11
    t[0x7B] = 0x58;                                        // F12
    for (int i = 0; i < 11; ++i)
        t[0x7C + i] = static_cast<std::uint8_t>(0x64 + i); // F13..F23
    t[0x87] = 0x76;                                        // F24
    t[0x90] = 0x45;                                        // NUMLOCK
    t[0x91] = 0x46;                                        // SCROLL
    t[0xA0] = 0x2A;                                        // LSHIFT
    t[0xA1] = 0x36;                                        // RSHIFT
    t[0xA2] = 0x1D;                                        // LCONTROL
    t[0xA3] = 0x1D;                                        // RCONTROL
    t[0xA4] = 0x38;                                        // LMENU
    t[0xA5] = 0x38;                                        // RMENU
    t[0xBA] = 0x27;                                        // OEM_1 ;:
    t[0xBB] = 0x0D;                                        // OEM_PLUS =+
    t[0xBC] = 0x33;                                        // OEM_COMMA
    t[0xBD] = 0x0C;                                        // OEM_MINUS
    t[0xBE] = 0x34;                                        // OEM_PERIOD
    t[0xBF] = 0x35;                                        // OEM_2 /?
    t[0xC0] = 0x29;                                        // OEM_3 `~
    t[0xDB] = 0x1A;                                        // OEM_4 [{
    t[0xDC] = 0x2B;                                        // OEM_5 \|
    t[0xDD] = 0x1B;                                        // OEM_6 ]}
    t[0xDE] = 0x28;                                        // OEM_7 '"
    t[0xE2] = 0x56;                                        // OEM_102 <>
    return t;
}();

inline constexpr std::uint8_t pcScanCode(std::uint8_t virtualKey)
{
    return kPcScanCodes[virtualKey];
}

} // namespace virevur
