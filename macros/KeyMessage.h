#pragma once

#include <cstdint>

namespace virevur
{

// A message as the main window's pre-processing sees it, before it is dispatched: its kind and
// its first parameter (for key messages the Windows virtual-key code). The Qt window builds
// these from its key events; recording builds them from the keyboard it captures.
struct KeyMessage {
    enum class Kind : std::uint16_t {
        KeyDown = 0x100,    // WM_KEYDOWN
        KeyUp = 0x101,      // WM_KEYUP
        SysKeyDown = 0x104, // WM_SYSKEYDOWN (Alt held, or F10)
        SysKeyUp = 0x105,   // WM_SYSKEYUP
        Other = 0,
    };
    Kind kind = Kind::Other;
    std::uint32_t firstParameter = 0;

    bool isKeyDown() const { return kind == Kind::KeyDown || kind == Kind::SysKeyDown; }
    bool isKey() const { return kind != Kind::Other; }
    bool operator==(const KeyMessage&) const = default;
};

inline constexpr std::uint32_t kVirtualKeyReturn = 13;
inline constexpr std::uint32_t kVirtualKeyEscape = 27;
inline constexpr std::uint32_t kVirtualKeyF10 = 121;

// The main window's general key rule, applied last to every message, recorded or not and
// whether or not a recording runs: a plain key-down of Enter or Escape, and every message whose
// first parameter is 121 (F10, the key that would open a window menu), is consumed, so that no
// key ever ends the main window through a default button. Everything else goes on.
constexpr bool keyRuleConsumes(const KeyMessage& message)
{
    if (message.kind == KeyMessage::Kind::KeyDown && (message.firstParameter == kVirtualKeyReturn ||
                                                      message.firstParameter == kVirtualKeyEscape))
        return true;
    return message.firstParameter == kVirtualKeyF10;
}

} // namespace virevur
