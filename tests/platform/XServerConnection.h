#pragma once

// Include after GoogleTest: Xlib's macros (None, Bool, ...) clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>

namespace virevur::test
{

// A connection to $DISPLAY, or nullptr when there is none. Xvfb resets when its last client
// leaves, as a previous test's may just have, and refuses connections meanwhile; so this waits
// up to five seconds. While a test holds a connection the server does not reset under it.
inline Display* connectToXServer()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    Display* display = nullptr;
    while (!(display = XOpenDisplay(nullptr)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    return display;
}

// Another application as the code under test meets it: a window of the connection's own, mapped
// and raised, with the keyboard focus, selecting eventMask.
inline Window openFocusedWindow(Display* display, long eventMask)
{
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 200, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, eventMask | StructureNotifyMask);
    XMapRaised(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return window;
}

// Up to count key and button events that reach the connection within the wait. Keeps the
// connection's copy of the keyboard map current, as every X client does on MappingNotify.
inline std::vector<XEvent> collectInputEvents(Display* display, std::size_t count,
                                              std::chrono::milliseconds wait)
{
    std::vector<XEvent> arrived;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (arrived.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
        else if (event.type == KeyPress || event.type == KeyRelease || event.type == ButtonPress ||
                 event.type == ButtonRelease)
            arrived.push_back(event);
    }
    return arrived;
}

} // namespace virevur::test
