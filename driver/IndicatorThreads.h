#pragma once

#include "device/RuntimeFlags.h"
#include "platform/Clock.h"
#include "platform/WindowPort.h"
#include "profiles/SettingsModel.h"

#include <chrono>
#include <functional>

namespace virevur
{

// The two threads that animate the main window; neither paints, both change flags and ask for a
// repaint.
//
// Blink thread: while the driver waits for the activation click and the main page is shown, it
// inverts blinkOn in bursts of six half-second phases; then sets blinkOn true and blinkRunning
// false and ends.
//
// Indicator thread: while the colour page is shown, it imitates the mouse's LED in the applied
// LED mode through ledPreviewDark and ledPreviewLevel (3 dark, 2 lit in the level's colour, 1 the
// levels in turn with 800 ms phases, others the same with 1200 ms phases; a level change shows
// the new level lit for 2000 ms plus one phase). Sets indicatorRunning false and ends.
//
// Starters run on the window thread. Each thread is handed to the launcher, which in the program
// starts a detached std::thread; tests pass one that keeps the threads to join them.
class IndicatorThreads
{
public:
    using Launcher = std::function<void(std::function<void()>)>;

    static constexpr int kBlinkBurst = 6;
    static constexpr std::chrono::milliseconds kBlinkPhase{500};
    static constexpr std::chrono::milliseconds kLevelChangeHold{2000};
    static constexpr std::chrono::milliseconds kFastPhase{800};
    static constexpr std::chrono::milliseconds kSlowPhase{1200};

    // A launcher that starts a detached thread at normal priority, whatever the caller's.
    static void detachedLauncher(std::function<void()> body);

    IndicatorThreads(RuntimeFlags& flags, SettingsModel& model, WindowPort& window, Clock& clock,
                     Launcher launcher = detachedLauncher);

    // Start-up and the upload (which keeps its own blinkGuard): always starts a blink thread and
    // sets blinkRunning.
    void startBlinkThread();
    // Change to the main page: starts one only when none is running.
    void startBlinkThreadIfIdle();
    // Change to the colour page: starts one only when none is running; sets indicatorRunning.
    void startIndicatorThreadIfIdle();

    // The thread bodies, on the calling thread.
    void runBlinkThread();
    void runIndicatorThread();

private:
    RuntimeFlags& m_flags;
    SettingsModel& m_model;
    WindowPort& m_window;
    Clock& m_clock;
    Launcher m_launcher;
};

} // namespace virevur
