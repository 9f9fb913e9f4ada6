#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

namespace virevur
{

class SimulatedMouse;

// The demo's second window: the simulated mouse in the user's hand. Buttons press the mouse's
// seven buttons (by slot K1..K7), send the activation click, unplug and replug the mouse; the log
// shows every configuration report the program sent, decoded. Window thread.
class DemoControlWindow
{
public:
    static constexpr int kWidth = 470;
    static constexpr int kHeight = 380;

    explicit DemoControlWindow(SimulatedMouse& mouse);
    ~DemoControlWindow();
    DemoControlWindow(const DemoControlWindow&) = delete;
    DemoControlWindow& operator=(const DemoControlWindow&) = delete;

    // Creates and shows the window beside the main window's place, at (x, y).
    bool create(int x, int y);
    HWND hwnd() const { return m_hwnd; }
    // Appends the reports sent since the last call to the log (also run by a timer).
    void refreshLog();
    // The program ended because the mouse was unplugged.
    void noteProgramEnded();

    // Runs after the mouse was plugged in again (the demo starts the program anew).
    std::function<void()> onReplug;
    // After an unplug (the program has ended by then).
    std::function<void()> onUnplugged;
    // The user closed this window.
    std::function<void()> onClosed;

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void append(const wchar_t* line);

    SimulatedMouse& m_mouse;
    HWND m_hwnd = nullptr;
    HWND m_log = nullptr;
    HFONT m_font = nullptr;
    std::size_t m_shown = 0;
};

} // namespace virevur
