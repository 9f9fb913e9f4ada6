#include "tests/e2e/XTestDriver.h"

#include "platform/linux/X11InputSynth.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace virevur::test
{

XTestDriver::XTestDriver()
{
    m_display = openXTestDisplay(nullptr);
}

XTestDriver::~XTestDriver()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void XTestDriver::movePointer(int x, int y)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

void XTestDriver::pressButton(int button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XSync(m_display, False);
}

void XTestDriver::releaseButton(int button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(m_display, False);
}

bool XTestDriver::isViewable(unsigned long window)
{
    if (!m_display)
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::vector<XTestDriver::WindowIcon> XTestDriver::windowIcons(unsigned long window)
{
    std::vector<WindowIcon> icons;
    if (!m_display)
        return icons;
    const Atom property = XInternAtom(m_display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, window, property, 0, 1L << 24, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) != Success ||
        !data)
        return icons;
    // Format 32 arrives as longs, whatever their size on this machine.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; format == 32 && i + 2 <= count;) {
        WindowIcon icon{static_cast<int>(values[i]), static_cast<int>(values[i + 1]), {}};
        const unsigned long size =
            static_cast<unsigned long>(icon.width) * static_cast<unsigned long>(icon.height);
        i += 2;
        if (size > count - i)
            break;
        for (unsigned long j = 0; j < size; ++j)
            icon.pixels.push_back(static_cast<std::uint32_t>(values[i + j]));
        i += size;
        icons.push_back(std::move(icon));
    }
    XFree(data);
    return icons;
}

bool XTestDriver::key(unsigned long keysym, bool press)
{
    if (!m_display)
        return false;
    const KeyCode keycode = XKeysymToKeycode(m_display, keysym);
    if (keycode == 0)
        return false;
    XTestFakeKeyEvent(m_display, keycode, press ? True : False, CurrentTime);
    XSync(m_display, False);
    return true;
}

bool XTestDriver::pressKey(unsigned long keysym)
{
    return key(keysym, true);
}

bool XTestDriver::releaseKey(unsigned long keysym)
{
    return key(keysym, false);
}

bool XTestDriver::tapKey(unsigned long keysym)
{
    return key(keysym, true) && key(keysym, false);
}

bool XTestDriver::typeText(const std::string& text)
{
    if (!m_display)
        return false;
    bool typed = true;
    for (const char c : text) {
        // The keysyms of printable ASCII characters are their codes.
        const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode keycode = c >= 0x20 && c < 0x7F ? XKeysymToKeycode(m_display, keysym) : 0;
        if (keycode == 0) {
            typed = false;
            continue;
        }
        // A character on the key's second level needs Shift.
        const bool shifted = XkbKeycodeToKeysym(m_display, keycode, 0, 0) != keysym;
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        XSync(m_display, False);
    }
    return typed;
}

} // namespace virevur::test
