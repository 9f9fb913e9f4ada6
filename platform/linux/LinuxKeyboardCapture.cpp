#include "platform/linux/LinuxKeyboardCapture.h"

#include "platform/linux/VirtualKeyTable.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace virevur
{

bool isWaylandSession(const char* xdgSessionType, const char* waylandDisplay)
{
    const std::string_view type = xdgSessionType ? xdgSessionType : "";
    if (type == "wayland")
        return true;
    if (type == "x11")
        return false;
    return waylandDisplay && *waylandDisplay;
}

bool isWaylandSession()
{
    return isWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

std::uint8_t WindowKeyboardOnly::virtualKeyOfWindowKey(const WindowKey& key)
{
    // The symbol names the key as the keyboard's own keymap has it (another layout, or an
    // on-screen or remote keyboard that binds its symbols to spare codes), as the X11 capture
    // does. A symbol of the Shift or AltGr level names another key of the table ('<' over ',')
    // and is not taken; the key's position is then, as for a symbol the table lacks.
    constexpr std::uint32_t kShiftedLevels = ShiftMask | Mod5Mask;
    if ((key.modifiers & kShiftedLevels) == 0)
        if (const std::uint8_t virtualKey = virtualKeyForKeysym(key.keysym))
            return virtualKey;
    constexpr std::uint32_t kEvdevOffset = 8;
    if (key.keycode >= kEvdevOffset && key.keycode - kEvdevOffset <= 0xFFFF) {
        const auto code = static_cast<std::uint16_t>(key.keycode - kEvdevOffset);
        if (const std::uint8_t virtualKey = virtualKeyForEvdevCode(code))
            return virtualKey;
    }
    return virtualKeyForKeysym(key.keysym);
}

std::unique_ptr<KeyboardCapture> openKeyboardCapture(X11KeyboardCapture::PostToWindowThread post,
                                                     TimeOfDayClock& clock, const char* displayName)
{
    if (isWaylandSession())
        return std::make_unique<WindowKeyboardOnly>();
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return std::make_unique<WindowKeyboardOnly>();
    XCloseDisplay(display);
    return std::make_unique<X11KeyboardCapture>(std::move(post), clock, displayName);
}

} // namespace virevur
