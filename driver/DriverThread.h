#pragma once

#include "device/DeviceLink.h"
#include "device/RuntimeFlags.h"
#include "driver/DriverServices.h"
#include "driver/MacroPlayer.h"
#include "platform/Clock.h"
#include "platform/Hid.h"
#include "platform/InputSynth.h"
#include "platform/LoginSession.h"
#include "platform/Shell.h"
#include "platform/WindowPort.h"
#include "profiles/SettingsModel.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <thread>

namespace virevur
{

class MacroTable;

// The thread that gives the mouse its software functions. It blocks reading the mouse's input
// reports and, for each press of a button uploaded with device code 0x1F, carries out that
// button's function: a DPI step, a macro, a shortcut, mute, a desktop action or the next
// profile. After an upload with a software function it ignores presses until the mouse sends
// the activation answer (report ID 6, event 0).
//
// While the program's login session is not the active one at its seat (another user is in
// front), presses are read and dropped: they are the other user's, and no function of this
// user's buttons is carried out for them, neither into the other session (keys, macros, desktop
// actions) nor on the mouse under the other user (DPI steps, the next profile). A macro that
// plays stops at the switch. Presses count again once the session is active again.
//
// In the program it runs for the life of the process. Tests stop it with requestStop() and then
// wake a blocked read (the simulated mouse's unplug or close does that).
//
// Wiring in the program (all objects live as long as the main window):
//   LinuxClock clock; OpenedInputSynth input (uinput or XTest); LinuxShell shell;
//   ProfileDriverServices services{store, uploader};
//   LogindSession session{QDBusConnection::systemBus()};
//   DriverThread driver{hid, link, flags, model, services, macros, input, shell, window, clock,
//                       session};
//   IndicatorThreads indicators{flags, model, window, clock};
//   uploader.startBlinkThread = [&] { indicators.startBlinkThread(); };
//   driver.start();               // first thing of the initialisation, before the device scan
//   indicators.startBlinkThread(); // then the blink thread
class DriverThread
{
public:
    // The report byte that names a press: 0xF0 + the device's button number.
    static constexpr std::uint8_t kPressEventBase = 0xF0;
    // Pause after every report and every failed read.
    static constexpr std::chrono::milliseconds kLoopPause{2};
    // Pause between the letter's press and release in the Ctrl shortcuts.
    static constexpr std::chrono::milliseconds kShortcutPause{20};
    static constexpr std::size_t kReportBufferSize = 260;

    enum class Priority { Highest, Normal };

    DriverThread(HidBackend& hid, const DeviceLink& link, RuntimeFlags& flags, SettingsModel& model,
                 DriverServices& services, const MacroTable& macros, InputSynth& input,
                 Shell& shell, WindowPort& window, Clock& clock,
                 const LoginSession& session = alwaysActiveLoginSession());
    // Stops and joins a thread that was started and not joined (only tests get here: in the
    // program the thread lives as long as the process).
    ~DriverThread();
    DriverThread(const DriverThread&) = delete;
    DriverThread& operator=(const DriverThread&) = delete;

    // Starts the thread; Highest raises it to the driver's priority (a moderate real-time level
    // where the system grants one, else the lowest nice value it allows).
    void start(Priority priority = Priority::Highest);
    // The loop leaves after the read that is in progress returns. Any thread.
    void requestStop() { m_stopRequested.store(true); }
    void join();

    // The loop on the calling thread, until a stop is requested.
    void run();

    // What the loop does with one report that was read successfully (byte 0 report ID, byte 1
    // event). Driver thread.
    void handleReport(std::span<const std::uint8_t> report);

    // Carries out the function of slot 1..7 as if its button had been pressed. Driver thread.
    void carryOutSlot(int slot);

private:
    void runDpiFunction(int role);
    void runSoftwareFunction(FunctionCode code);
    void ctrlShortcut(std::uint8_t letter);
    void nextProfile();

    HidBackend& m_hid;
    const DeviceLink& m_link;
    RuntimeFlags& m_flags;
    SettingsModel& m_model;
    DriverServices& m_services;
    const MacroTable& m_macros;
    InputSynth& m_input;
    Shell& m_shell;
    WindowPort& m_window;
    Clock& m_clock;
    const LoginSession& m_session;
    MacroPlayer m_player;
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};

} // namespace virevur
