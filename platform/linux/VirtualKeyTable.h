#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace virevur
{

// The one table between the virtual-key codes that macros and the driver's shortcuts hold and
// the two Linux renderings of a key: the X keysym (XTest, and the X keyboard while recording)
// and the evdev key code (uinput). Every adapter reads it; nothing else keeps a key list.
//
// A virtual key plays as the first row that names it for playing. Lookups in the reverse
// direction (an X keysym or an evdev code back to a virtual key) give the code that plays back
// as the same key: the left/right-specific modifiers (160–165) rather than the generic ones
// (16–18), the Windows keys 91/92, Print Screen 44 rather than the old Print 42.

// How a row is used.
enum class KeyUse : std::uint8_t {
    playAndRecord,
    playOnly,  // a generic key whose keysym and code belong to a more specific one in reverse
    recordOnly // another keysym or code of the key, e.g. the keypad's keys with NumLock off
};

struct VirtualKeyBinding {
    std::uint8_t virtualKey = 0;
    std::uint32_t keysym = 0;    // X keysym, 0 for none
    std::uint16_t evdevCode = 0; // KEY_* of linux/input-event-codes.h, 0 for none
    KeyUse use = KeyUse::playAndRecord;
};

// Every row. A virtual key's first row that is not recordOnly is the one it plays as; in the
// reverse direction no keysym or code appears in two rows that are not playOnly.
std::span<const VirtualKeyBinding> virtualKeyBindings();

// The X keysym a virtual key plays as; 0 when it has none (IME on/off, final, accept, ...).
std::uint32_t keysymForVirtualKey(std::uint8_t virtualKey);
// The evdev key code a virtual key plays as, by the key's position on a PC keyboard as its
// scan code gives it; 0 when it has none.
std::uint16_t evdevCodeForVirtualKey(std::uint8_t virtualKey);

// The virtual key that plays back as the key with this keysym; 0 for none. Give the keysym the
// key produces in the keyboard's current state (the keypad gives KP_0 with NumLock on and
// KP_Insert with it off, and these record as NUMPAD0 and INSERT); upper-case letters record as
// their letter keys.
std::uint8_t virtualKeyForKeysym(std::uint32_t keysym);
// The virtual key that plays back as the key with this evdev code; 0 for none.
std::uint8_t virtualKeyForEvdevCode(std::uint16_t evdevCode);

// Keypad keys whose text NumLock decides (NUMPAD0..9, DECIMAL). Synthetic presses of these type
// the digit or the decimal sign whatever the NumLock state, as they do on the original system,
// and leave NumLock as it was.
bool isNumLockDependentKey(std::uint8_t virtualKey);

// The evdev codes of every key that plays, sorted, each once (what a uinput device declares).
std::vector<std::uint16_t> playableEvdevCodes();

} // namespace virevur
