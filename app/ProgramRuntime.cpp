#include "app/ProgramRuntime.h"

#include "app/DbusNotifier.h"
#include "app/LogindSession.h"
#include "app/MacroPaintState.h"
#include "app/MouseChangeNotifier.h"
#include "driver/DriverThread.h"
#include "driver/IndicatorThreads.h"
#include "driver/ProfileDriverServices.h"
#include "macros/MacroEditor.h"
#include "macros/MacroFile.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"
#include "platform/linux/LinuxKeyboardCapture.h"
#include "ui/MacroEditorPage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <mutex>

namespace virevur
{

namespace
{

constexpr std::uint8_t kAltKey = 0x12; // VK_MENU
constexpr int kAltReleases = 7;

} // namespace

// Logind's word on this program's session, asked for once the window is up: joining the system
// bus waits for the bus, and the first paint does not need the answer. Until then the session
// counts as active, as it does while logind has not answered yet. isActive() from any thread.
class DeferredLogindSession final : public LoginSession
{
public:
    void start()
    {
        if (m_session)
            return;
        m_session = std::make_unique<LogindSession>(QDBusConnection::systemBus());
        m_started.store(m_session.get());
    }
    bool isActive() const override
    {
        const LoginSession* session = m_started.load();
        return !session || session->isActive();
    }

private:
    std::unique_ptr<LogindSession> m_session;
    std::atomic<const LoginSession*> m_started{nullptr};
};

ProgramRuntime::ProgramRuntime(HidBackend& hid, const std::filesystem::path& appDir,
                               InputSynth& input, Shell& shell, Clock* clock,
                               std::unique_ptr<KeyboardCapture> capture)
    : ProgramRuntime(hid, ProgramPaths::fromAppDir(appDir), input, shell, nullptr, clock,
                     std::move(capture))
{
}

ProgramRuntime::ProgramRuntime(HidBackend& hid, const ProgramPaths& paths, InputSynth& input,
                               Shell& shell, DesktopNotifier* notifier, Clock* clock,
                               std::unique_ptr<KeyboardCapture> capture,
                               const LoginSession* session)
    : m_input(input), m_shell(shell), m_clock(clock ? *clock : m_realClock),
      m_macros(std::make_unique<MacroTable>())
{
    ProgramServices services;
    services.hid = &hid;
    m_program = std::make_unique<Program>(paths, services);
    Program& program = *m_program;

    // Changes made on the mouse while the window is out of sight become desktop notifications.
    if (!notifier) {
        m_ownNotifier = std::make_unique<DbusNotifier>();
        notifier = m_ownNotifier.get();
    }
    m_changeNotifier = std::make_unique<MouseChangeNotifier>(*notifier, paths.configPath, [this] {
        const ZERA_VidurDlg& window = m_program->window();
        return !window.ended() && (window.isHidden() || window.isMinimized());
    });
    m_changeNotifier->describe = [](const MouseChange& change) {
        if (change.kind != MouseChange::Kind::Profile)
            return MouseChangeNotifier::text(change);
        return QCoreApplication::translate("Notification", "配置%1")
            .arg(change.profile)
            .toStdString();
    };
    program.windowPort().onMouseChange = [this](const MouseChange& change) {
        m_changeNotifier->onMouseChange(change);
    };

    m_indicators = std::make_unique<IndicatorThreads>(program.flags(), program.model(),
                                                      program.windowPort(), m_clock);
    m_driverServices = std::make_unique<ProfileDriverServices>(program.store(), program.uploader());
    // After a switch to another user at the seat, the buttons' functions and macros wait until
    // this user is back in front.
    if (!session) {
        m_ownSession = std::make_unique<DeferredLogindSession>();
        session = m_ownSession.get();
        program.services().windowUp = [this] { m_ownSession->start(); };
    }
    m_driver = std::make_unique<DriverThread>(hid, program.link(), program.flags(), program.model(),
                                              *m_driverServices, *m_macros, m_input, m_shell,
                                              program.windowPort(), m_clock, *session);

    ProgramServices& hooks = program.services();
    hooks.startDriverThread = [this] { m_driver->start(DriverThread::Priority::Highest); };
    hooks.startBlinkThread = [this] { m_indicators->startBlinkThread(); };
    // The page change has set indicatorRunning already; the thread body clears it at its end.
    hooks.startIndicatorThread = [this] {
        IndicatorThreads::detachedLauncher([this] { m_indicators->runIndicatorThread(); });
    };
    hooks.loadMacros = [this] {
        loadMacroFile(*m_macros, m_program->paths().macroPath, m_program->windowPort());
    };
    hooks.releaseAltKeys = [this] {
        // No Alt synthesised by the driver (close-window shortcut) may stay down.
        for (int i = 0; i < kAltReleases; ++i)
            m_input.key(kAltKey, 0, InputSynth::kKeyUp);
    };

    hooks.macrosLoaded = [this] { m_macroEditor->initialiseSelectedLine(); };

    program.store().restoreMacrosHook = [this] {
        m_macroEditor->restoreDefaultMacros(m_program->paths().skinsDir / "defMacro.dat");
    };
    program.window().hooks.fillMacroState = [this](MainPaintState& state) {
        fillMacroState(state, *m_macros, m_recorder->recording(), *m_macroEditor);
    };
    wireMacroEditor();
    wireRecorder(std::move(capture));
}

void ProgramRuntime::wireRecorder(std::unique_ptr<KeyboardCapture> capture)
{
    ZERA_VidurDlg& window = m_program->window();
    if (!capture) {
        // Keys reach the window thread as queued calls on the window, in the order posted;
        // calls still queued when the window goes are dropped with it.
        capture = openKeyboardCapture(
            [&window](std::function<void()> task) {
                QMetaObject::invokeMethod(&window, std::move(task), Qt::QueuedConnection);
            },
            m_timeOfDay);
    }
    m_capture = std::move(capture);
    m_recorder =
        std::make_unique<MacroRecorder>(*m_macros, *m_macroEditor, *m_capture, m_timeOfDay);
    // Without the keyboard the window's own keys record. The server's repeats of a held key
    // must then reach the window as presses only, as the recording expects them: Qt tells its
    // release-and-press pairs apart only when both have arrived by the time it handles the
    // release, which they often have not. (Qt's offscreen platform offers the interface too,
    // without a display.)
    const auto followRecording = [this] {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            setDetectableAutoRepeat(x11->display(),
                                    m_recorder->recording() && !m_recorder->keyboardHook());
    };
    m_macroEditor->toggleRecording = [this, followRecording] {
        m_recorder->toggleRecording();
        followRecording();
    };
    m_macroEditor->stopRecording = [this, followRecording] {
        m_recorder->stop();
        followRecording();
    };

    MainWindowHooks& hooks = window.hooks;
    hooks.recording = [this] { return m_recorder->recording(); };
    hooks.recordKeyMessage = [this](const KeyMessage& message) {
        m_recorder->recordKeyMessage(message);
    };
    hooks.virtualKeyOfWindowKey = [this](const WindowKey& key) {
        return m_capture->virtualKeyOfWindowKey(key);
    };
    m_program->services().releaseKeyboard = [this] { m_recorder->releaseKeyboard(); };
}

void ProgramRuntime::wireMacroEditor()
{
    ZERA_VidurDlg& window = m_program->window();
    m_macroEditor = std::make_unique<MacroEditor>(
        *m_macros, m_program->windowPort(), m_program->fileDialogs(),
        MacroEditor::Paths{m_program->paths().appDir, m_program->paths().macroPath});
    m_macroEditor->repaint = [&window] { window.update(); };
    m_macroEditorPage = std::make_unique<MacroEditorPage>(
        *m_macroEditor, window, m_program->layout(), m_program->eventMenu());

    MainWindowHooks& hooks = window.hooks;
    hooks.advancedAction = [this](int entry) { m_macroEditor->pageButton(entry); };
    hooks.advancedControls = [this](bool create) {
        if (create)
            m_macroEditorPage->createControls();
        else
            m_macroEditorPage->destroyControls();
    };
    hooks.fillMacroList = [this] { m_macroEditor->refreshMacroList(); };
    hooks.endMacroEdit = [this] { m_macroEditor->endDelayEdit(); };
    hooks.openEventMenu = [this](QPoint screenPosition) {
        m_macroEditorPage->openEventMenu(screenPosition);
    };
}

ProgramRuntime::~ProgramRuntime()
{
    m_driver->requestStop();
    m_driver.reset();
    // The keyboard goes back before anything it delivers to is gone.
    m_recorder.reset();
    m_capture.reset();
    // The page's controls go before the window that holds them.
    m_macroEditorPage.reset();
}

bool ProgramRuntime::initialise(WindowStart start)
{
    m_program->initialise(start);
    return !m_program->ended();
}

} // namespace virevur
