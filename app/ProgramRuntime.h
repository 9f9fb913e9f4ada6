#pragma once

#include "app/Program.h"
#include "platform/InputSynth.h"
#include "platform/KeyboardCapture.h"
#include "platform/LoginSession.h"
#include "platform/Shell.h"
#include "platform/TimeOfDayClock.h"
#include "platform/linux/LinuxClock.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace virevur
{

class MacroTable;
class MacroEditor;
class MacroEditorPage;
class MacroRecorder;
class IndicatorThreads;
class DriverThread;
class DriverServices;
class DbusNotifier;
class DeferredLogindSession;
class DesktopNotifier;
class MouseChangeNotifier;

// The whole program around one HID backend: the Program (window, settings, device link), the
// macro table, the driver thread and the animation threads, wired together. The real program
// runs it on the Linux HID backend, the demo on the simulated mouse. Window thread.
class ProgramRuntime
{
public:
    // notifier: where notifications of changes made on the mouse go while the window is out of
    // sight; nullptr gives the desktop's notification service. clock: what the worker threads
    // wait on; nullptr gives the real clock. Tests pass one whose waits they can cut short, so
    // the threads end without sitting out a blink burst. capture: the keyboard while a macro is
    // recorded; nullptr gives this session's (openKeyboardCapture), delivering on the window
    // thread. session: whether this user is in front at the seat, which the driver's functions
    // and macros follow; nullptr gives logind's word on the system bus, asked for once the window
    // is up (always active until then and where there is none).
    ProgramRuntime(HidBackend& hid, const ProgramPaths& paths, InputSynth& input, Shell& shell,
                   DesktopNotifier* notifier = nullptr, Clock* clock = nullptr,
                   std::unique_ptr<KeyboardCapture> capture = nullptr,
                   const LoginSession* session = nullptr);
    // The portable layout of appDir.
    ProgramRuntime(HidBackend& hid, const std::filesystem::path& appDir, InputSynth& input,
                   Shell& shell, Clock* clock = nullptr,
                   std::unique_ptr<KeyboardCapture> capture = nullptr);
    // The program itself never gets here: it ends the process with its threads running. Tests
    // do: the driver thread is stopped and joined, which needs its read of the mouse to return
    // (unplug the simulated mouse first), and the animation threads must have ended.
    ~ProgramRuntime();

    Program& program() { return *m_program; }
    MacroTable& macros() { return *m_macros; }
    // The macro editor of the advanced page and its controls.
    MacroEditor& macroEditor() { return *m_macroEditor; }
    MacroEditorPage& macroEditorPage() { return *m_macroEditorPage; }
    // Recording into the macro editor, and the keyboard it takes meanwhile.
    MacroRecorder& recorder() { return *m_recorder; }
    KeyboardCapture& keyboardCapture() { return *m_capture; }

    // Runs the start-up; returns false when it ended the program (missing skin file, no mouse).
    bool initialise(WindowStart start = WindowStart::Shown);

private:
    void wireMacroEditor();
    void wireRecorder(std::unique_ptr<KeyboardCapture> capture);

    InputSynth& m_input;
    Shell& m_shell;
    // Timed pauses of the driver end on their deadline; the animations sleep plainly.
    LinuxClock m_realClock;
    Clock& m_clock;
    std::unique_ptr<MacroTable> m_macros;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<MacroEditor> m_macroEditor;
    std::unique_ptr<MacroEditorPage> m_macroEditorPage;
    SystemTimeOfDayClock m_timeOfDay;
    std::unique_ptr<KeyboardCapture> m_capture;
    std::unique_ptr<MacroRecorder> m_recorder; // holds m_capture while recording: goes first
    std::unique_ptr<IndicatorThreads> m_indicators;
    std::unique_ptr<DriverServices> m_driverServices;
    std::unique_ptr<DeferredLogindSession> m_ownSession;
    std::unique_ptr<DriverThread> m_driver;
    std::unique_ptr<DbusNotifier> m_ownNotifier;
    std::unique_ptr<MouseChangeNotifier> m_changeNotifier;
};

} // namespace virevur
