#include "tests/e2e/XTestDriver.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace virevur::test
{

XTestDriver::XTestDriver()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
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
    bool typed = true;
    for (const char c : text) {
        unsigned long keysym = 0;
        if (c >= 'a' && c <= 'z')
            keysym = XK_a + static_cast<unsigned long>(c - 'a');
        else if (c >= '0' && c <= '9')
            keysym = XK_0 + static_cast<unsigned long>(c - '0');
        else if (c == ' ')
            keysym = XK_space;
        typed = keysym != 0 && tapKey(keysym) && typed;
    }
    return typed;
}

} // namespace virevur::test
