#include "app/win32/Win32Program.h"

#include "app/MouseChangeNotifier.h"
#include "app/ProgramSequence.h"
#include "driver/DriverThread.h"
#include "driver/IndicatorThreads.h"
#include "driver/ProfileDriverServices.h"
#include "macros/MacroEditor.h"
#include "macros/MacroFile.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"
#include "platform/Unicode.h"
#include "platform/windows/WindowsPowerEvents.h"
#include "profiles/ProfileExchange.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace virevur
{

namespace
{

constexpr std::uint8_t kAltKey = 0x12; // VK_MENU
constexpr int kAltReleases = 7;

// The application's name: the executable's file name without its extension.
std::wstring programName()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"Virevur";
    return std::filesystem::path(path).stem().wstring();
}

// Where no file dialogs are wired in: every dialog is cancelled, which changes nothing.
class NoFileDialogs final : public FileDialogs
{
public:
    std::optional<std::filesystem::path> choose(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
};

} // namespace

// The main window as the tray rules move it.
class Win32Program::WindowVisibility final : public TrayWindow
{
public:
    explicit WindowVisibility(Win32MainWindow& window) : m_window(window) {}

    void show() override { command(SW_SHOW); }
    void restore() override
    {
        command(SW_SHOW);
        command(SW_RESTORE);
    }
    void minimise() override { command(SW_MINIMIZE); }
    void hide() override { command(SW_HIDE); }
    virevur::WindowVisibility visibility() const override
    {
        HWND hwnd = m_window.hwnd();
        if (m_window.ended() || !hwnd || !IsWindowVisible(hwnd))
            return virevur::WindowVisibility::Hidden;
        return IsIconic(hwnd) ? virevur::WindowVisibility::Minimised
                              : virevur::WindowVisibility::Shown;
    }
    int openTrayMenu() override { return trayMenu ? trayMenu() : 0; }

    // The tray menu at the pointer: the command chosen, 0 for none.
    std::function<int()> trayMenu;

private:
    void command(int show)
    {
        if (HWND hwnd = m_window.hwnd())
            ShowWindow(hwnd, show);
    }
    Win32MainWindow& m_window;
};

Win32Program::Win32Program(ProgramPaths paths, Win32ProgramServices services)
    : m_paths(std::move(paths)), m_services(std::move(services)),
      m_store(m_model, m_paths.configPath), m_pictures(m_paths.skinsDir),
      m_macros(std::make_unique<MacroTable>())
{
    m_port = std::make_unique<Win32WindowPort>(programName());
    m_window = std::make_unique<Win32MainWindow>(m_layout, m_store, m_flags, m_pictures);
    m_uploader =
        std::make_unique<SettingsUploader>(m_store, m_link, *m_services.hid, m_flags, *m_port);

    m_indicators = std::make_unique<IndicatorThreads>(m_flags, m_model, *m_port, *m_services.clock);
    m_uploader->startBlinkThread = [this] { m_indicators->startBlinkThread(); };
    m_driverServices = std::make_unique<ProfileDriverServices>(m_store, *m_uploader);
    m_driver = std::make_unique<DriverThread>(*m_services.hid, m_link, m_flags, m_model,
                                              *m_driverServices, *m_macros, *m_services.input,
                                              *m_services.shell, *m_port, *m_services.clock);

    Win32WindowHooks& hooks = m_window->hooks;
    hooks.uploadSettings = [this] { m_uploader->uploadSettings(); };
    hooks.startBlinkThread = [this] { m_indicators->startBlinkThread(); };
    // The page change has set indicatorRunning already; the thread body clears it at its end.
    hooks.startIndicatorThread = [this] {
        IndicatorThreads::detachedLauncher([this] { m_indicators->runIndicatorThread(); });
    };
    hooks.closeProgram = [this] { closeProgram(); };
    hooks.fillMacroState = [this](MainPaintState& state) { fillMacroState(state); };
    hooks.message = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != kRunTasksMessage)
            return false;
        m_port->runTasks();
        result = 0;
        return true;
    };
    m_store.uploadHook = [this] { m_uploader->uploadSettings(); };

    m_visibility = std::make_unique<WindowVisibility>(*m_window);
    m_tray = std::make_unique<TrayIconController>(*m_visibility, m_services.trayIcon);
    m_tray->closeProgram = [this] { closeProgram(); };
    hooks.addTrayIcon = [this] { m_tray->addTrayIcon(); };

    if (!m_services.fileDialogs) {
        m_noFileDialogs = std::make_unique<NoFileDialogs>();
        m_services.fileDialogs = m_noFileDialogs.get();
    }
    m_profileExchange = std::make_unique<ProfileExchange>(m_store, *m_services.fileDialogs, *m_port,
                                                          m_paths.appDir);
    hooks.exportProfile = [this] {
        if (m_profileExchange->exportProfile())
            m_window->repaintAll();
    };
    hooks.importProfile = [this] {
        if (m_profileExchange->importProfile())
            m_window->repaintAll();
    };

    m_macroEditor =
        std::make_unique<MacroEditor>(*m_macros, *m_port, *m_services.fileDialogs,
                                      MacroEditor::Paths{m_paths.appDir, m_paths.macroPath});
    m_macroEditor->repaint = [this] { m_window->repaintAll(); };
    hooks.advancedAction = [this](int entry) { m_macroEditor->pageButton(entry); };
    hooks.fillMacroList = [this] { m_macroEditor->refreshMacroList(); };
    hooks.endMacroEdit = [this] { m_macroEditor->endDelayEdit(); };
    m_store.restoreMacrosHook = [this] {
        m_macroEditor->restoreDefaultMacros(m_paths.skinsDir / "defMacro.dat");
    };

    // Recording, where a keyboard capture is wired in (the low-level keyboard hook).
    if (m_services.keyboardCapture) {
        m_recorder = std::make_unique<MacroRecorder>(*m_macros, *m_macroEditor,
                                                     *m_services.keyboardCapture, m_timeOfDay);
        m_macroEditor->toggleRecording = [this] { m_recorder->toggleRecording(); };
        m_macroEditor->stopRecording = [this] { m_recorder->stop(); };
    }

    // The start-up and close sequences, with the Win32 window's steps.
    m_sequence = std::make_unique<ProgramSequence>(m_paths, *m_services.hid, m_link, m_store,
                                                   m_layout, *m_uploader, *m_port, m_flags);
    ProgramSequenceSteps& steps = m_sequence->steps;
    steps.startDriverThread = [this] { m_driver->start(DriverThread::Priority::Highest); };
    steps.startBlinkThread = [this] { m_indicators->startBlinkThread(); };
    // The window is made titled "Virevur" and shaped by its mask; its port delivers from then
    // on. A window the system will not make ends the program.
    steps.shapeWindow = [this] {
        if (m_sequence->ended())
            return;
        if (m_window->createWindow(m_paths.skinsDir / "main_mask.jpg"))
            m_port->attach(m_window->hwnd());
        else
            m_sequence->endProgram();
    };
    steps.loadMacros = [this] { loadMacroFile(*m_macros, m_paths.macroPath, *m_port); };
    steps.macrosLoaded = [this] { m_macroEditor->initialiseSelectedLine(); };
    steps.showWindow = [this](bool hidden) {
        if (hidden)
            m_tray->addTrayIcon();
        else
            m_window->show();
        if (m_services.watchPower)
            m_power = std::make_unique<WindowsPowerEvents>(
                [this] { m_port->post([this] { m_sequence->onPowerEvent(); }); });
    };
    steps.releaseKeyboard = [this] {
        if (m_recorder)
            m_recorder->releaseKeyboard();
    };
    steps.releaseAltKeys = [this] {
        // No Alt synthesised by the driver (close-window shortcut) may stay down.
        for (int i = 0; i < kAltReleases; ++i)
            m_services.input->key(kAltKey, 0, InputSynth::kKeyUp);
    };
    steps.removeTrayIcon = [this] { m_tray->removeTrayIcon(); };
    steps.endWindow = [this] {
        m_windowEnded = true;
        m_window->endWindow();
        m_port->detach();
    };
    steps.windowEnded = [this] { return m_windowEnded; };
    steps.programEnded = [this] {
        if (m_services.programEnded)
            m_services.programEnded();
        else
            PostQuitMessage(0);
    };

    if (m_services.notifier) {
        m_changeNotifier =
            std::make_unique<MouseChangeNotifier>(*m_services.notifier, m_paths.configPath, [this] {
                HWND hwnd = m_window->hwnd();
                return !m_window->ended() && hwnd && (!IsWindowVisible(hwnd) || IsIconic(hwnd));
            });
        m_port->onMouseChange = [this](const MouseChange& change) {
            m_changeNotifier->onMouseChange(change);
        };
    }
}

Win32Program::~Win32Program()
{
    // Only tests get here: the program ends its process with the driver thread running.
    m_power.reset();
    m_driver->requestStop();
    m_driver.reset();
    // The keyboard goes back before anything it delivers to is gone.
    m_recorder.reset();
    m_port->detach();
}

void Win32Program::fillMacroState(MainPaintState& state) const
{
    for (int slot = 0; slot < kMacroSlotCount; ++slot)
        state.macroNames[static_cast<std::size_t>(slot)] =
            utf16ToUtf8(m_macros->record(slot).name());
    state.macroCount = m_macros->macroCount();
    const int current = m_macros->currentMacro();
    if (current >= 0 && current < kMacroSlotCount)
        state.currentMacroRepeatMode = m_macros->record(current).repeatMode;
    state.recording = m_recorder && m_recorder->recording();
    state.pressCount = m_macroEditor->pressCount();
    state.releaseCount = m_macroEditor->releaseCount();
}

bool Win32Program::initialise(Win32WindowStart start)
{
    m_sequence->initialise(start == Win32WindowStart::Hidden);
    return !ended();
}

void Win32Program::closeProgram()
{
    m_sequence->closeProgram();
}

bool Win32Program::ended() const
{
    return m_sequence->ended();
}

bool Win32Program::closeSequenceRan() const
{
    return m_sequence->closeSequenceRan();
}

void Win32Program::restoreWindow()
{
    if (ended() || !m_window->hwnd())
        return;
    ShowWindow(m_window->hwnd(), SW_RESTORE);
}

int Win32Program::runMessageLoop()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace virevur
