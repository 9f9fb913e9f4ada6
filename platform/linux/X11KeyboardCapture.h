#pragma once

#include "platform/KeyboardCapture.h"
#include "platform/TimeOfDayClock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct _XDisplay; // Xlib's Display, kept out of this header

namespace virevur
{

// The keyboard of the whole X desktop, taken by an active grab of the core keyboard on the root
// window: while it holds, the X server sends every key press and release to this adapter's own
// connection and to no other client (window managers' shortcuts included; only what the server
// acts on itself, such as switching virtual terminals, still happens). A thread of its own reads
// the events and posts each key, in order, to the window thread.
//
// Keys held down repeat their press (detectable auto-repeat is turned on for the connection, so
// the server sends no release between repeats). A key becomes the virtual key of its keyboard-map
// entry without modifiers, so Shift+1 records the 1 key; the keypad gives its digits while
// NumLock is on and Shift is not held, its navigation keys otherwise. Keys are looked up by
// keysym (VirtualKeyTable), which also covers keycodes that a synthetic-input adapter bound to
// keysyms the map lacked; a keysym the table does not know falls back to the key's position
// (evdev code = X keycode - 8), so that layouts whose digit row gives other symbols still record
// digits.
//
// The grab ends with stop(), the destructor, or the end of the process (the server drops the
// grabs of a client that goes away).
class X11KeyboardCapture final : public KeyboardCapture
{
public:
    // Runs a task on the window thread after every task posted before it. Called from the
    // capture's own thread.
    using PostToWindowThread = std::function<void(std::function<void()>)>;

    // How long start() keeps trying while another client holds the keyboard (a menu, a window
    // manager's switcher closing).
    static constexpr std::chrono::milliseconds kGrabPatience{300};

    // clock: the time of day of the first key of a capture; the keys after it are timed by the
    // server's timestamps from there. displayName nullptr: $DISPLAY.
    X11KeyboardCapture(PostToWindowThread post, TimeOfDayClock& clock,
                       const char* displayName = nullptr);
    ~X11KeyboardCapture() override;
    X11KeyboardCapture(const X11KeyboardCapture&) = delete;
    X11KeyboardCapture& operator=(const X11KeyboardCapture&) = delete;

    bool start(Receiver receiver) override;
    void stop() override;
    bool capturing() const override;
    // Looks the key up in the server's keyboard map as it is now, on a connection of the window
    // thread's own.
    std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) override;

private:
    struct Delivery;
    void run();

    PostToWindowThread m_post;
    TimeOfDayClock& m_clock;
    std::string m_displayName;              // empty: $DISPLAY
    ::_XDisplay* m_display = nullptr;       // the grabbing connection, read by m_thread
    int m_xkbEventBase = -1;                // of the keyboard extension on m_display, -1: none
    ::_XDisplay* m_lookupDisplay = nullptr; // window thread
    int m_wakeFd = -1;
    std::shared_ptr<Delivery> m_delivery;
    std::thread m_thread;
};

// Asks the X server to send this connection a held key's repeats as presses only, without the
// release it otherwise puts before each of them (detectable auto-repeat of the keyboard
// extension), or to go back to the pairs. False when the server cannot (or display is nullptr).
bool setDetectableAutoRepeat(::_XDisplay* display, bool on);

} // namespace virevur
