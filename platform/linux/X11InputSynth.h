#pragma once

#include "platform/InputSynth.h"

#include <memory>
#include <mutex>

struct _XDisplay; // Xlib's Display, kept out of this header

namespace virevur
{

// A connection of its own to the display (nullptr: $DISPLAY) that has the XTest extension, or
// nullptr when there is no server or it lacks XTest. The caller closes it with XCloseDisplay.
_XDisplay* openXTestDisplay(const char* displayName);

// Synthetic input through the XTest extension on an X connection of its own. A virtual key
// becomes its X keysym (VirtualKeyTable) and then a keycode that produces that keysym without
// any modifier or lock: a key whose first keysym it is (for keypad keysyms, a key that gives it
// whatever the NumLock state). When the server's keyboard map has no such key, as for many
// media, browser and input-method keysyms, F13–F24 and the keypad digits, the keysym is bound
// to an unused keycode and stays bound there for later presses; when every unused keycode is
// taken, the least recently used binding that is not held down is moved. close() (or the
// destructor) gives the borrowed keycodes back. A key that still cannot be rendered is skipped.
//
// Releases go to the keycode the press went to, even when the keyboard map changed in between.
// Scan codes and the extended-key flag are not needed by X and are ignored. The three mouse
// buttons become X buttons 1 (left), 3 (right) and 2 (middle).
// Thread-safe: calls are serialised on one mutex and each event is flushed at once.
class X11InputSynth final : public InputSynth
{
public:
    // Opens the display (nullptr: $DISPLAY). Check isOpen(): without a server or without XTest
    // every call does nothing.
    explicit X11InputSynth(const char* displayName = nullptr);
    ~X11InputSynth() override;
    X11InputSynth(const X11InputSynth&) = delete;
    X11InputSynth& operator=(const X11InputSynth&) = delete;

    bool isOpen() const;

    void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
    void mouseButton(std::uint32_t flags) override;
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override;
    // Gives the borrowed keycodes back and closes the connection.
    void close() override;

private:
    struct Keyboard;

    ::_XDisplay* m_display = nullptr;
    std::unique_ptr<Keyboard> m_keyboard;
    mutable std::mutex m_mutex;
};

} // namespace virevur
