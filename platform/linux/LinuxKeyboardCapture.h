#pragma once

#include "platform/KeyboardCapture.h"
#include "platform/linux/X11KeyboardCapture.h"

#include <memory>

namespace virevur
{

// Whether the desktop session is a Wayland one, from the session's XDG_SESSION_TYPE ("wayland"
// or "x11") or, when that says neither, from WAYLAND_DISPLAY being set. Either may be nullptr.
bool isWaylandSession(const char* xdgSessionType, const char* waylandDisplay);
// The same for this process's environment.
bool isWaylandSession();

// The keyboard where no program may take it (a Wayland session gives an X client no global
// grab, and the compositor no such service): start() refuses, so recording takes the keys that
// reach the program's own window while it has the focus. Those translate by the key's position
// (evdev code = keycode - 8, as Wayland and XWayland number keys), then by keysym.
class WindowKeyboardOnly final : public KeyboardCapture
{
public:
    bool start(Receiver) override { return false; }
    void stop() override {}
    bool capturing() const override { return false; }
    std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) override;
};

// The capture of this session: an X keyboard grab where the session is X11 and a display
// answers, WindowKeyboardOnly otherwise. displayName nullptr: $DISPLAY.
std::unique_ptr<KeyboardCapture> openKeyboardCapture(X11KeyboardCapture::PostToWindowThread post,
                                                     TimeOfDayClock& clock,
                                                     const char* displayName = nullptr);

} // namespace virevur
