#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct _XDisplay; // Xlib's Display, kept out of this header (its macros clash with Qt and gtest)

namespace virevur
{

// A copy of the X server's core keyboard map (the keysyms of every keycode) and of which
// keycodes are modifiers, as one connection read them. Keysyms are Xlib's KeySym values.
class X11KeyboardMap
{
public:
    // Reads both maps from the server (two round trips).
    void load(::_XDisplay* display);

    int minKeycode() const { return m_minKeycode; }
    int maxKeycode() const { return m_maxKeycode; }
    int keysymsPerKeycode() const { return m_perKeycode; }
    // The keysyms of a keycode (keysymsPerKeycode() of them: group 1 levels 1 and 2, group 2
    // levels 1 and 2, ...); nullptr outside the map.
    const unsigned long* row(int keycode) const;
    // Replaces a keycode's row by a single keysym, as a binding this client made on the server.
    void setSingleKeysym(int keycode, unsigned long keysym);
    bool isModifier(int keycode) const;
    // The modifier bit that NumLock sets in an event's state; 0 when no key locks it.
    unsigned numLockMask() const { return m_numLockMask; }

private:
    int m_minKeycode = 0;
    int m_maxKeycode = -1;
    int m_perKeycode = 0;
    std::vector<unsigned long> m_keysyms;
    std::array<bool, 256> m_modifier{};
    unsigned m_numLockMask = 0;
};

// The virtual key that a key of this map records as, for an event with this modifier state:
// the keycode's keysym without modifiers (group 1, level 1), except that the keypad gives its
// digits (level 2) while NumLock is on and Shift is not held; looked up by keysym, and by the
// key's position (evdev code = keycode - 8) when the table does not know the keysym. 0 for none.
std::uint8_t virtualKeyForX11Key(const X11KeyboardMap& map, int keycode, unsigned state);

} // namespace virevur
