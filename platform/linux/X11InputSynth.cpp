#include "platform/linux/X11InputSynth.h"

#include "platform/ScanCodes.h"
#include "platform/linux/VirtualKeyTable.h"
#include "platform/linux/X11KeyboardMap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace virevur
{

// The server's core keyboard map as this connection last read it, and the keycodes this adapter
// borrowed for keysyms the map lacks. Used under the adapter's mutex only.
struct X11InputSynth::Keyboard {
    X11KeyboardMap map;
    std::array<KeySym, 256> borrowed{};       // keysym this adapter bound there, 0: not ours
    std::array<std::uint64_t, 256> lastUse{}; // of borrowed keycodes
    std::uint64_t uses = 0;
    std::array<bool, 256> down{};              // pressed through this adapter, not released
    std::array<std::uint8_t, 256> pressedAt{}; // per virtual key: keycode of its last press
    bool stale = true;

    bool isUnused(int keycode) const
    {
        const KeySym* symbols = map.row(keycode);
        if (!symbols || map.isModifier(keycode))
            return false;
        for (int i = 0; i < map.keysymsPerKeycode(); ++i)
            if (symbols[i] != NoSymbol)
                return false;
        return true;
    }

    // Reads the map again when the server said it changed (another program's layout switch,
    // or our own bindings). The connection selects no events, so MappingNotify is all it gets.
    void refresh(Display* display)
    {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify)
                stale = true;
        }
        if (!stale)
            return;
        stale = false;
        map.load(display);
        // A keycode that a new keyboard map gave other symbols is no longer ours to give back.
        for (int keycode = 0; keycode < 256; ++keycode) {
            auto& mine = borrowed[static_cast<std::size_t>(keycode)];
            const KeySym* symbols = map.row(keycode);
            if (mine != NoSymbol && (!symbols || symbols[0] != mine))
                mine = NoSymbol;
        }
    }

    // A keycode whose unmodified, unlocked keysym is this one; 0 when the map has none. For the
    // keypad's keysyms the key's NumLock level must give the same keysym (or none), so that the
    // digit comes whatever the NumLock state; the keypad's own keys give KP_Insert etc. then.
    int keycodeFor(KeySym keysym) const
    {
        for (int keycode = map.minKeycode(); keycode <= map.maxKeycode(); ++keycode) {
            const KeySym* symbols = map.row(keycode);
            if (!symbols || symbols[0] != keysym)
                continue;
            if (IsKeypadKey(keysym) && map.keysymsPerKeycode() > 1 && symbols[1] != NoSymbol &&
                symbols[1] != keysym)
                continue;
            return keycode;
        }
        return 0;
    }

    // Binds the keysym alone to an unused keycode (or moves the least recently used binding of
    // ours that is not held down); 0 when there is none. A key with a single keysym has one
    // level, so neither Shift nor NumLock changes what it gives.
    int borrowKeycode(Display* display, KeySym keysym)
    {
        int chosen = 0;
        for (int keycode = map.minKeycode(); keycode <= map.maxKeycode() && chosen == 0; ++keycode)
            if (isUnused(keycode))
                chosen = keycode;
        if (chosen == 0) {
            for (int keycode = map.minKeycode(); keycode <= map.maxKeycode(); ++keycode) {
                const auto k = static_cast<std::size_t>(keycode);
                if (borrowed[k] != NoSymbol && !down[k] &&
                    (chosen == 0 || lastUse[k] < lastUse[static_cast<std::size_t>(chosen)]))
                    chosen = keycode;
            }
        }
        if (chosen == 0)
            return 0;
        KeySym symbol = keysym;
        XChangeKeyboardMapping(display, chosen, 1, &symbol, 1);
        map.setSingleKeysym(chosen, keysym);
        borrowed[static_cast<std::size_t>(chosen)] = keysym;
        return chosen;
    }

    void giveBack(Display* display)
    {
        refresh(display);
        for (int keycode = map.minKeycode(); keycode <= map.maxKeycode(); ++keycode) {
            auto& mine = borrowed[static_cast<std::size_t>(keycode)];
            if (mine == NoSymbol)
                continue;
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(display, keycode, 1, &none, 1);
            mine = NoSymbol;
        }
        XSync(display, False);
    }
};

Display* openXTestDisplay(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

X11InputSynth::X11InputSynth(const char* displayName) : m_keyboard(std::make_unique<Keyboard>())
{
    // The connection is private to this object and every use is under m_mutex, so Xlib needs no
    // global thread initialisation of its own here.
    m_display = openXTestDisplay(displayName);
}

X11InputSynth::~X11InputSynth()
{
    close();
}

bool X11InputSynth::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_display != nullptr;
}

void X11InputSynth::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_display)
        return;
    m_keyboard->giveBack(m_display);
    XCloseDisplay(m_display);
    m_display = nullptr;
}

void X11InputSynth::key(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags)
{
    const bool press = (flags & kKeyUp) == 0;
    std::lock_guard lock(m_mutex);
    if (!m_display)
        return;
    Keyboard& keyboard = *m_keyboard;
    keyboard.refresh(m_display);
    int keycode = press ? 0 : keyboard.pressedAt[virtualKey];
    if (keycode == 0) {
        const KeySym keysym = keysymForVirtualKey(virtualKey);
        if (keysym == NoSymbol)
            return;
        keycode = keyboard.keycodeFor(keysym);
        if (keycode == 0)
            keycode = keyboard.borrowKeycode(m_display, keysym);
        if (keycode == 0)
            return;
    }
    const auto k = static_cast<std::size_t>(keycode);
    keyboard.pressedAt[virtualKey] = press ? static_cast<std::uint8_t>(keycode) : 0;
    keyboard.down[k] = press;
    if (keyboard.borrowed[k] != NoSymbol)
        keyboard.lastUse[k] = ++keyboard.uses;
    XTestFakeKeyEvent(m_display, static_cast<unsigned>(keycode), press ? True : False, CurrentTime);
    XFlush(m_display);
}

void X11InputSynth::mouseButton(std::uint32_t flags)
{
    const std::optional<ButtonChange> change = decodeMouseButton(flags);
    if (!change)
        return;
    constexpr unsigned buttons[] = {1, 3, 2}; // left, right, middle
    std::lock_guard lock(m_mutex);
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, buttons[static_cast<int>(change->button)],
                         change->press ? True : False, CurrentTime);
    XFlush(m_display);
}

std::uint8_t X11InputSynth::scanCodeFor(std::uint8_t virtualKey) const
{
    return pcScanCode(virtualKey);
}

} // namespace virevur
