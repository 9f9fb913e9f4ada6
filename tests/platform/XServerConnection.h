#pragma once

// Include after GoogleTest: Xlib's macros (None, Bool, ...) clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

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

} // namespace virevur::test
