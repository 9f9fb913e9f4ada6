#pragma once

#include "platform/KeyboardCapture.h"
#include "platform/TimeOfDayClock.h"

#include <deque>

#include <windows.h>

namespace virevur
{

// The keyboard of the whole desktop through a low-level keyboard hook (WH_KEYBOARD_LL, for the
// whole desktop: thread 0, the executable's module). While it is installed every key press and
// release goes to the hook and no further: no application, this program's windows included, sees
// it. Each key is stamped with the time of day as the hook takes it and handed to the receiver
// through a message posted to a message-only window of the capturing thread, so keys arrive in
// order on that thread once the hook has returned (the system gives a hook little time).
//
// Press or release comes from the event's up flag; Shift, Control and Alt arrive as their left
// or right codes (160..165; a generic code is told apart by its scan code or extended flag), the
// Windows keys as 91/92. The thread that calls start must run a message loop: the hook runs in
// it. One capture is installed at a time in a process. Window thread only.
class HookKeyboardCapture final : public KeyboardCapture
{
public:
    explicit HookKeyboardCapture(TimeOfDayClock& clock);
    ~HookKeyboardCapture() override;
    HookKeyboardCapture(const HookKeyboardCapture&) = delete;
    HookKeyboardCapture& operator=(const HookKeyboardCapture&) = delete;

    // False when the hook cannot be installed (or another capture of the process holds it).
    bool start(Receiver receiver) override;
    void stop() override;
    bool capturing() const override { return m_hook != nullptr; }

    // A key message of the program's own window: keycode is its virtual key (wParam), keysym
    // its scan code (bits 16..23 of lParam), modifiers 1 when the key is an extended one (bit 24).
    std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) override;

    // The virtual key recorded for a key: generic Shift, Control and Alt become their left or
    // right codes; 0 for codes beyond one byte.
    static std::uint8_t sidedVirtualKey(DWORD virtualKey, DWORD scanCode, bool extended);
    // The key of one hook event (message WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP).
    static CapturedKey capturedKey(WPARAM message, const KBDLLHOOKSTRUCT& event,
                                   std::int32_t timeOfDay);

private:
    static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK deliveryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void deliver();

    TimeOfDayClock& m_clock;
    Receiver m_receiver;
    HHOOK m_hook = nullptr;
    HWND m_delivery = nullptr;
    std::deque<CapturedKey> m_pending;
};

} // namespace virevur
