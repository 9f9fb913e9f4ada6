#pragma once

#include <string_view>

namespace virevur {

// What the core asks of the main window. The Qt window implements it; tests use a recording fake.
class WindowPort {
public:
    virtual ~WindowPort() = default;

    // A message box with the program's name as caption and one OK button, owned by the main
    // window. Returns when the user has dismissed it. May be called from any thread: a call from
    // a worker thread is handed to the window thread and waits there. Callers never hold
    // settingsLock while this waits.
    virtual void showMessage(std::string_view text) = 0;

    // Ask for a repaint of the whole main window. Any thread; never paints on the caller's thread.
    virtual void requestRepaint() = 0;
};

} // namespace virevur
