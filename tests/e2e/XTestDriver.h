#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display, kept out of this header (its macros clash with Qt and gtest)

namespace virevur::test
{

// Plays a user at the X server: pointer moves, button and key presses sent through XTest on an
// X connection of its own, exactly as a real pointer and keyboard would reach every client. Each
// call returns once the server has taken the event (XSync), so the events of one test arrive in
// the order they were sent.
class XTestDriver
{
public:
    // Opens $DISPLAY; check isOpen() (no server, or no XTest extension: every call does nothing).
    XTestDriver();
    ~XTestDriver();
    XTestDriver(const XTestDriver&) = delete;
    XTestDriver& operator=(const XTestDriver&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Screen coordinates.
    void movePointer(int x, int y);
    // X buttons: 1 left, 2 middle, 3 right.
    void pressButton(int button);
    void releaseButton(int button);

    // Keys by X keysym (XK_Return, XK_a, ...), through the keycode of the server's keyboard map.
    // A keysym the map lacks is skipped and reported as false.
    bool pressKey(unsigned long keysym);
    bool releaseKey(unsigned long keysym);
    bool tapKey(unsigned long keysym);
    // Types printable ASCII text one key after the other, with Shift for the characters on a
    // key's second level. A character the keyboard map lacks is skipped and reported as false.
    bool typeText(const std::string& text);

    // Whether the server shows the window: it and all its ancestors are mapped.
    bool isViewable(unsigned long window);

    // The icons a window gives the desktop (its _NET_WM_ICON property), each as its width,
    // height and ARGB pixels, row by row. Empty when the window has none.
    struct WindowIcon {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<WindowIcon> windowIcons(unsigned long window);

private:
    bool key(unsigned long keysym, bool press);

    ::_XDisplay* m_display = nullptr;
};

} // namespace virevur::test
