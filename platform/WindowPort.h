#pragma once

#include <string_view>

namespace virevur
{

// A change made on the mouse itself: a DPI button moved the level, or the next-profile function
// switched the profile.
struct MouseChange {
    enum class Kind { DpiLevel, Profile };
    Kind kind = Kind::DpiLevel;
    int dpiLevel = 0; // DpiLevel: the new level, 0 to 3
    int dpi = 0;      // DpiLevel: its dots per inch
    int profile = 0;  // Profile: the new profile, 1 to 5

    bool operator==(const MouseChange&) const = default;
};

// What the core asks of the main window. The Qt window implements it; tests use a recording fake.
class WindowPort
{
public:
    virtual ~WindowPort() = default;

    // A message box with the program's name as caption and one OK button, owned by the main
    // window. Returns when the user has dismissed it. May be called from any thread: a call from
    // a worker thread is handed to the window thread and waits there. Callers never hold
    // settingsLock while this waits.
    virtual void showMessage(std::string_view text) = 0;

    // Ask for a repaint of the whole main window. Any thread; never paints on the caller's thread.
    virtual void requestRepaint() = 0;
    // Ask for a repaint of the activation prompt only: the status line and the button that
    // blinks with it, the one thing the prompt's blink changes. Any thread; never paints on the
    // caller's thread. A port that cannot tell the prompt's area repaints the whole window.
    virtual void requestPromptRepaint() { requestRepaint(); }

    // The driver thread reports a change made on the mouse, so that the user learns of it while
    // the window is out of sight. Any thread; handled on the window thread, never on the
    // caller's. A window that shows nothing for it ignores it.
    virtual void reportMouseChange([[maybe_unused]] const MouseChange& change) {}
};

} // namespace virevur
