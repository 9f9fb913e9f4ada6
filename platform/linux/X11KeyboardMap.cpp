#include "platform/linux/X11KeyboardMap.h"

#include "platform/linux/VirtualKeyTable.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace virevur
{

namespace
{
// X keycodes are evdev key codes plus 8 on every server that reads the kernel's devices.
constexpr int kEvdevOffset = 8;
} // namespace

void X11KeyboardMap::load(Display* display)
{
    XDisplayKeycodes(display, &m_minKeycode, &m_maxKeycode);
    int per = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(m_minKeycode),
                                      m_maxKeycode - m_minKeycode + 1, &per);
    m_keysyms.clear();
    m_perKeycode = 0;
    if (map) {
        m_keysyms.assign(map,
                         map + static_cast<std::size_t>((m_maxKeycode - m_minKeycode + 1) * per));
        m_perKeycode = per;
        XFree(map);
    }
    m_modifier.fill(false);
    m_numLockMask = 0;
    if (XModifierKeymap* modifiers = XGetModifierMapping(display)) {
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < modifiers->max_keypermod; ++i) {
                const int keycode = modifiers->modifiermap[modifier * modifiers->max_keypermod + i];
                if (keycode == 0)
                    continue;
                m_modifier[static_cast<std::size_t>(keycode)] = true;
                const KeySym* symbols = row(keycode);
                if (symbols &&
                    std::find(symbols, symbols + m_perKeycode, static_cast<KeySym>(XK_Num_Lock)) !=
                        symbols + m_perKeycode)
                    m_numLockMask |= 1u << modifier;
            }
        }
        XFreeModifiermap(modifiers);
    }
}

const unsigned long* X11KeyboardMap::row(int keycode) const
{
    if (keycode < m_minKeycode || keycode > m_maxKeycode || m_perKeycode == 0)
        return nullptr;
    return &m_keysyms[static_cast<std::size_t>((keycode - m_minKeycode) * m_perKeycode)];
}

void X11KeyboardMap::setSingleKeysym(int keycode, unsigned long keysym)
{
    if (!row(keycode))
        return;
    unsigned long* symbols =
        &m_keysyms[static_cast<std::size_t>((keycode - m_minKeycode) * m_perKeycode)];
    std::fill_n(symbols, m_perKeycode, NoSymbol);
    symbols[0] = keysym;
}

bool X11KeyboardMap::isModifier(int keycode) const
{
    return keycode >= 0 && keycode < 256 && m_modifier[static_cast<std::size_t>(keycode)];
}

std::uint8_t virtualKeyForX11Key(const X11KeyboardMap& map, int keycode, unsigned state)
{
    KeySym keysym = NoSymbol;
    if (const KeySym* symbols = map.row(keycode)) {
        keysym = symbols[0];
        const KeySym second = map.keysymsPerKeycode() > 1 ? symbols[1] : NoSymbol;
        const bool numLock = map.numLockMask() != 0 && (state & map.numLockMask()) != 0;
        if (second != NoSymbol && IsKeypadKey(second) && numLock && (state & ShiftMask) == 0)
            keysym = second;
        if (keysym == NoSymbol)
            keysym = second;
    }
    if (const std::uint8_t virtualKey = virtualKeyForKeysym(static_cast<std::uint32_t>(keysym)))
        return virtualKey;
    if (keycode < kEvdevOffset || keycode > 0xFFFF)
        return 0;
    return virtualKeyForEvdevCode(static_cast<std::uint16_t>(keycode - kEvdevOffset));
}

} // namespace virevur
