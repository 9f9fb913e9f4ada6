#pragma once

#include <cstdint>
#include <functional>

namespace virevur
{

// One key of the captured keyboard: a press (a key held down repeats its press, without
// releases in between) or a release, as the Windows virtual-key code that plays back as the same
// key: the left/right codes 160..165 for Shift, Control and Alt, 91/92 for the Windows keys.
// timeOfDay: when the capture took the key (TimeOfDayClock), so that the pauses between keys do
// not depend on how soon the window thread gets round to them.
struct CapturedKey {
    bool press = false;
    std::uint8_t virtualKey = 0;
    std::int32_t timeOfDay = 0;
    bool operator==(const CapturedKey&) const = default;
};

// A key event as the window system handed it to the program's own window: its key code, keysym
// and modifier state as the toolkit reports them (Qt's nativeScanCode, nativeVirtualKey and
// nativeModifiers).
struct WindowKey {
    std::uint32_t keycode = 0;
    std::uint32_t keysym = 0;
    std::uint32_t modifiers = 0;
};

// The keyboard of the whole desktop, taken while a macro is being recorded: every key press and
// release goes to the program and to no other application, the program's own windows included.
//
// Adapters: platform/linux/X11KeyboardCapture (an X keyboard grab), WindowKeyboardOnly in
// platform/linux/LinuxKeyboardCapture (sessions where no program may take the keyboard),
// platform/fake/ScriptedKeyboardCapture (tests). Window thread only, unless an adapter says
// otherwise.
class KeyboardCapture
{
public:
    using Receiver = std::function<void(const CapturedKey&)>;

    virtual ~KeyboardCapture() = default;

    // Takes the keyboard. Until stop(), every press and release reaches receiver on the window
    // thread, in the order the keys went down and up. Returns false when the keyboard cannot be
    // taken (another program holds it, the session does not allow it, no display): nothing is
    // delivered then, and only the keys that reach the program's own window while it has the
    // focus can be recorded. Call it only while not capturing.
    virtual bool start(Receiver receiver) = 0;
    // Gives the keyboard back. Keys captured but not yet delivered are dropped. Does nothing
    // while not capturing.
    virtual void stop() = 0;
    virtual bool capturing() const = 0;

    // The virtual key of a key that reached the program's own window, through the same table as
    // the capture, so that a key records the same way whichever road it took; 0 for a key
    // without one.
    virtual std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) = 0;
};

} // namespace virevur
