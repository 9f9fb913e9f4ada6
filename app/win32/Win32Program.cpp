#include "app/win32/Win32Program.h"

#include "app/MacroPaintState.h"
#include "app/MouseChangeNotifier.h"
#include "app/ProgramSequence.h"
#include "driver/DriverThread.h"
#include "driver/IndicatorThreads.h"
#include "driver/ProfileDriverServices.h"
#include "macros/KeyMessage.h"
#include "macros/MacroEditor.h"
#include "macros/MacroFile.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"
#include "macros/OwnerDrawnMenu.h"
#include "platform/Unicode.h"
#include "platform/windows/HookKeyboardCapture.h"
#include "platform/windows/Win32BalloonNotifier.h"
#include "platform/windows/Win32FileDialogs.h"
#include "platform/windows/Win32TrayIcon.h"
#include "platform/windows/WindowsPowerEvents.h"
#include "profiles/ProfileExchange.h"
#include "ui/TextCatalogue.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/CWyxMenu.h"
#include "ui/win32/MacroEditorPage.h"
#include "ui/win32/ProgramMessageBox.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/SystemMenu.h"
#include "ui/win32/Win32Controls.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace virevur
{

namespace
{

constexpr std::uint8_t kAltKey = 0x12; // VK_MENU
constexpr int kAltReleases = 7;

// The programs whose windows the message loop shows messages to before dispatch (the demo keeps
// an ended program beside the one it started again). Window thread only. A direct call rather
// than a window message: a message carrying the MSG's address could be sent by any program on
// the desktop with an address of its choosing.
std::vector<Win32Program*>& livePrograms()
{
    static std::vector<Win32Program*> programs;
    return programs;
}

// The common dialogs, modal to the main window as it is when one opens (it is made after the
// pieces that ask for dialogs).
class MainWindowFileDialogs final : public FileDialogs
{
public:
    explicit MainWindowFileDialogs(const Win32MainWindow& window) : m_window(window) {}

    std::optional<std::filesystem::path> choose(const FileDialogRequest& request) override
    {
        return Win32FileDialogs(m_window.hwnd()).choose(request);
    }

private:
    const Win32MainWindow& m_window;
};

// The program's icon from the executable; the system's application icon where it carries none
// (test programs).
HICON loadProgramIcon()
{
    if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VIREVUR)))
        return icon;
    return LoadIconW(nullptr, IDI_APPLICATION);
}

// The main window's own texts in a language.
MainWindowTexts mainWindowTextsIn(UiLanguage language)
{
    MainWindowTexts texts;
    for (std::string* text :
         {&texts.driverRunning, &texts.promptWaiting, &texts.recordStop, &texts.recordStart})
        *text = std::string(textIn(language, kMainWindowContext, *text));
    return texts;
}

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
      m_store(m_model, m_paths.configPath), m_pictures(m_paths.skinsDir), m_icon(loadProgramIcon()),
      m_colours(std::make_unique<win32::ControlColours>()),
      m_eventMenu(std::make_unique<win32::CWyxMenu>(m_colours->font())),
      m_trayMenu(std::make_unique<win32::CWyxMenu>(m_colours->font())),
      m_macros(std::make_unique<MacroTable>())
{
    livePrograms().push_back(this);
    m_port = std::make_unique<Win32WindowPort>(win32::programName());
    m_window = std::make_unique<Win32MainWindow>(m_layout, m_store, m_flags, m_pictures,
                                                 mainWindowTextsIn(m_services.language));
    // Message boxes in the program's own look: its font shows the Chinese prompts. The core's
    // messages are Chinese; they show in the program's language.
    m_port->presentMessage = [this](const std::wstring&, const std::wstring& text) {
        const std::string message = utf16ToUtf8(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
        win32::showProgramMessage(m_window->ended() ? nullptr : m_window->hwnd(),
                                  textIn(m_services.language, kCoreTextContext, message));
    };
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
    hooks.fillMacroState = [this](MainPaintState& state) {
        fillMacroState(state, *m_macros, m_recorder && m_recorder->recording(), *m_macroEditor);
    };
    hooks.message = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return windowMessage(message, wParam, lParam, result);
    };
    hooks.openSystemMenu = [this](POINT screen) { openSystemMenu(screen); };
    hooks.showAboutBox = [this] {
        if (HWND hwnd = m_window->hwnd())
            win32::CAboutDlg(hwnd, m_icon).run();
    };
    m_store.uploadHook = [this] { m_uploader->uploadSettings(); };

    if (!m_services.trayIcon) {
        m_ownTrayIcon = std::make_unique<Win32TrayIcon>(m_icon);
        m_services.trayIcon = m_ownTrayIcon.get();
        if (!m_services.notifier) {
            m_ownNotifier = std::make_unique<Win32BalloonNotifier>(*m_ownTrayIcon);
            m_services.notifier = m_ownNotifier.get();
        }
    }
    m_visibility = std::make_unique<WindowVisibility>(*m_window);
    // The owner-drawn tray menu at the pointer; the notification area wants the owner in front
    // first, or the menu stays open when the user clicks elsewhere. The chosen command comes
    // back to the main window as WM_COMMAND (windowMessage).
    m_visibility->trayMenu = [this] {
        HWND hwnd = m_window->hwnd();
        if (m_window->ended() || !hwnd)
            return 0;
        POINT at{0, 0};
        GetCursorPos(&at);
        SetForegroundWindow(hwnd);
        m_trayMenu->trackSubMenu(0, at, hwnd);
        PostMessageW(hwnd, WM_NULL, 0, 0);
        return 0;
    };
    m_tray = std::make_unique<TrayIconController>(*m_visibility, m_services.trayIcon);
    m_tray->closeProgram = [this] { closeProgram(); };
    hooks.addTrayIcon = [this] { m_tray->addTrayIcon(); };

    if (!m_services.fileDialogs) {
        m_ownFileDialogs = std::make_unique<MainWindowFileDialogs>(*m_window);
        m_services.fileDialogs = m_ownFileDialogs.get();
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
    hooks.advancedControls = [this](bool create) {
        if (!m_editorPage)
            return;
        if (create)
            m_editorPage->createControls();
        else
            m_editorPage->destroyControls();
    };
    // The event list's menu, not while a recording runs (a right click then belongs to it).
    hooks.openEventMenu = [this](POINT screen) {
        if (m_editorPage && !(m_recorder && m_recorder->recording()))
            m_editorPage->openEventMenu(screen);
    };
    m_store.restoreMacrosHook = [this] {
        m_macroEditor->restoreDefaultMacros(m_paths.skinsDir / "defMacro.dat");
    };

    // Recording through the low-level keyboard hook, unless another capture is given.
    if (!m_services.keyboardCapture)
        m_services.keyboardCapture = std::make_unique<HookKeyboardCapture>(m_timeOfDay);
    {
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
            windowMade();
        else
            m_sequence->endProgram();
    };
    steps.loadMacros = [this] { loadMacroFile(*m_macros, m_paths.macroPath, *m_port); };
    const auto menuText = [this](std::string_view text) {
        return std::string(textIn(m_services.language, kCoreTextContext, text));
    };
    steps.loadEventMenu = [this, menuText] {
        m_eventMenu->loadMenu(eventListMenuResource(), menuText);
        m_eventMenu->makeOwnerDrawn();
    };
    steps.loadTrayMenu = [this, menuText] {
        m_trayMenu->loadMenu(trayMenuResource(), menuText);
        m_trayMenu->makeOwnerDrawn();
    };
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
        m_changeNotifier->describe = [this](const MouseChange& change) {
            if (change.kind != MouseChange::Kind::Profile)
                return MouseChangeNotifier::text(change);
            return withArgument(textIn(m_services.language, kNotificationContext, "配置%1"),
                                std::to_string(change.profile));
        };
        m_port->onMouseChange = [this](const MouseChange& change) {
            m_changeNotifier->onMouseChange(change);
        };
    }
}

Win32Program::~Win32Program()
{
    // Only tests get here: the program ends its process with the driver thread running.
    std::erase(livePrograms(), this);
    m_power.reset();
    m_driver->requestStop();
    m_driver.reset();
    // The keyboard goes back before anything it delivers to is gone.
    m_recorder.reset();
    m_services.keyboardCapture.reset();
    m_editorPage.reset();
    m_port->detach();
}

void Win32Program::windowMade()
{
    HWND hwnd = m_window->hwnd();
    m_port->attach(hwnd);
    win32::appendAboutEntry(hwnd);
    m_editorPage = std::make_unique<win32::MacroEditorPage>(*m_macroEditor, hwnd, m_layout,
                                                            *m_eventMenu, *m_colours);
    m_editorPage->eventLineText = [language = m_services.language](std::string_view line) {
        return eventLineIn(language, line);
    };
}

bool Win32Program::windowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == kRunTasksMessage) {
        m_port->runTasks();
        result = 0;
        return true;
    }
    // The advanced page's controls, its menu's commands and every owner-drawn menu item.
    if (m_editorPage &&
        m_editorPage->handleMessage(m_window->hwnd(), message, wParam, lParam, result))
        return true;
    // The tray menu's commands (a menu's WM_COMMAND: no control, no notification code).
    if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0 &&
        m_tray->onCommand(LOWORD(wParam))) {
        result = 0;
        return true;
    }
    return false;
}

bool Win32Program::preTranslate(const MSG& message)
{
    HWND hwnd = m_window->hwnd();
    if (!hwnd || (message.hwnd != hwnd && !IsChild(hwnd, message.hwnd)))
        return false;
    if (message.message == WM_RBUTTONUP && message.hwnd != hwnd &&
        m_flags.currentPage == UiPage::Advanced && m_editorPage &&
        !(m_recorder && m_recorder->recording())) {
        // The control still gets its release afterwards.
        m_editorPage->openEventMenu(message.pt);
        return false;
    }
    // Key presses and releases only, as the Qt window sees them: a typed character (WM_CHAR) is
    // not a key, and a lower-case y carries F10's number there.
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP &&
        message.message != WM_SYSKEYDOWN && message.message != WM_SYSKEYUP)
        return false;
    // The key kinds carry their message numbers.
    const auto kind = static_cast<KeyMessage::Kind>(message.message);
    return keyRuleConsumes({kind, static_cast<std::uint32_t>(message.wParam)});
}

void Win32Program::openSystemMenu(POINT screen)
{
    HWND hwnd = m_window->hwnd();
    HMENU menu = hwnd ? GetSystemMenu(hwnd, FALSE) : nullptr;
    if (!menu)
        return;
    const int command = static_cast<int>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                       screen.x, screen.y, 0, hwnd, nullptr));
    // As the system runs a command chosen from its own menu: a WM_SYSCOMMAND to the window.
    if (command != 0)
        PostMessageW(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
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

bool Win32Program::preTranslateForItsWindow(const MSG& message)
{
    const HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (!top)
        return false;
    for (Win32Program* program : livePrograms())
        if (program->m_window && program->m_window->hwnd() == top)
            return program->preTranslate(message);
    return false;
}

int Win32Program::runMessageLoop()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (preTranslateForItsWindow(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace virevur
