#pragma once

#include "app/TrayIconController.h"
#include "device/DeviceLink.h"
#include "device/RuntimeFlags.h"
#include "device/SettingsUploader.h"
#include "platform/Clock.h"
#include "platform/DataPaths.h"
#include "platform/DesktopNotifier.h"
#include "platform/FileDialogs.h"
#include "platform/Hid.h"
#include "platform/InputSynth.h"
#include "platform/KeyboardCapture.h"
#include "platform/Language.h"
#include "platform/Shell.h"
#include "platform/TimeOfDayClock.h"
#include "platform/TrayIcon.h"
#include "profiles/ProfileStore.h"
#include "profiles/SettingsModel.h"
#include "ui/SkinLayout.h"
#include "ui/win32/Win32MainWindow.h"
#include "ui/win32/Win32Pictures.h"
#include "ui/win32/Win32WindowPort.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace virevur
{

class DriverThread;
class IndicatorThreads;
class MacroEditor;
class MacroRecorder;
class MacroTable;
class ProgramSequence;
class ProfileDriverServices;
class ProfileExchange;
class MouseChangeNotifier;
class WindowsPowerEvents;
class Win32TrayIcon;
class Win32BalloonNotifier;

namespace win32
{
class ControlColours;
class CWyxMenu;
class MacroEditorPage;
} // namespace win32

// How the window comes up at the end of the start-up.
enum class Win32WindowStart { Shown, Hidden };

// The platform pieces the Win32 program runs on. Required: hid, input, shell, clock. The others
// are the desktop's pieces; one left out is the Win32 one the program makes itself: the tray
// icon (Shell_NotifyIconW), its balloons as notifier (only with that tray icon), the common file
// dialogs owned by the main window, the low-level keyboard hook for recording.
struct Win32ProgramServices {
    HidBackend* hid = nullptr;
    InputSynth* input = nullptr;
    Shell* shell = nullptr;
    Clock* clock = nullptr;
    TrayIcon* trayIcon = nullptr;
    FileDialogs* fileDialogs = nullptr;
    DesktopNotifier* notifier = nullptr;
    std::unique_ptr<KeyboardCapture> keyboardCapture;
    // Runs once the window has ended (close sequence or unplug). Unset: the message loop ends.
    std::function<void()> programEnded;
    // Suspend and resume: the settings are uploaded again (the machine's notifications).
    bool watchPower = true;
    // The language of the program's own texts: message boxes, menus, the window's status line
    // and record button, the event list and notifications (the skin folder goes with it).
    UiLanguage language = UiLanguage::Chinese;
};

// The Win32 program: everything the main window controls for the life of the process, the
// start-up sequence, the close sequence and the device and power events, wired to the Win32
// window. Window thread (the thread that made it runs the message loop).
class Win32Program
{
public:
    Win32Program(ProgramPaths paths, Win32ProgramServices services);
    ~Win32Program();
    Win32Program(const Win32Program&) = delete;
    Win32Program& operator=(const Win32Program&) = delete;

    // Start-up in its fixed order; false when it ended the program (missing skin file, no
    // mouse, a window the system would not make).
    bool initialise(Win32WindowStart start = Win32WindowStart::Shown);
    // Alt releases, tray icon removed, release report when the mouse is open, window ended.
    void closeProgram();
    // A second start asks the running window back (at its normal size).
    void restoreWindow();
    bool ended() const;
    // Whether the end came through the close sequence (not an unplug).
    bool closeSequenceRan() const;
    Win32ProgramServices& services() { return m_services; }

    Win32MainWindow& window() { return *m_window; }
    Win32WindowPort& windowPort() { return *m_port; }
    TrayIconController& tray() { return *m_tray; }
    SettingsModel& model() { return m_model; }
    ProfileStore& store() { return m_store; }
    RuntimeFlags& flags() { return m_flags; }
    const SkinLayout& layout() const { return m_layout; }
    MacroTable& macros() { return *m_macros; }
    MacroEditor& macroEditor() { return *m_macroEditor; }
    const ProgramPaths& paths() const { return m_paths; }
    DeviceLink& link() { return m_link; }
    // The advanced page's controls and event menu (once the window exists) and the tray menu.
    win32::MacroEditorPage* editorPage() { return m_editorPage.get(); }
    win32::CWyxMenu& eventMenu() { return *m_eventMenu; }
    win32::CWyxMenu& trayMenu() { return *m_trayMenu; }
    // The program's icon (window, tray, about box).
    HICON icon() const { return m_icon; }

    // The message loop of the window thread, until the program ends; returns the exit code.
    // Each message for a program's main window or one of its controls first goes through that
    // program's preTranslate, which may consume it.
    static int runMessageLoop();
    // The main window's look at a message of its own or of one of its controls before dispatch:
    // a right-button release on a control of the advanced page opens the event menu (no
    // recording running; the window's own releases it handles itself), and the general key rule
    // consumes Enter and Escape presses and F10. True: consumed.
    bool preTranslate(const MSG& message);
    // preTranslate of the live program whose main window the message is for; false for others.
    static bool preTranslateForItsWindow(const MSG& message);

private:
    class WindowVisibility;
    void windowMade();
    bool windowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void openSystemMenu(POINT screen);

    ProgramPaths m_paths;
    Win32ProgramServices m_services;
    SettingsModel m_model;
    ProfileStore m_store;
    RuntimeFlags m_flags;
    DeviceLink m_link;
    SkinLayout m_layout;
    Win32Pictures m_pictures;
    HICON m_icon = nullptr;
    // The desktop pieces the program made itself; they outlive everything that uses them.
    std::unique_ptr<Win32TrayIcon> m_ownTrayIcon;
    std::unique_ptr<Win32BalloonNotifier> m_ownNotifier;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<win32::ControlColours> m_colours;
    std::unique_ptr<win32::CWyxMenu> m_eventMenu;
    std::unique_ptr<win32::CWyxMenu> m_trayMenu;
    std::unique_ptr<Win32WindowPort> m_port;
    std::unique_ptr<Win32MainWindow> m_window;
    std::unique_ptr<SettingsUploader> m_uploader;
    std::unique_ptr<WindowVisibility> m_visibility;
    std::unique_ptr<TrayIconController> m_tray;
    std::unique_ptr<ProfileExchange> m_profileExchange;
    std::unique_ptr<MacroTable> m_macros;
    std::unique_ptr<MacroEditor> m_macroEditor;
    std::unique_ptr<win32::MacroEditorPage> m_editorPage;
    std::unique_ptr<IndicatorThreads> m_indicators;
    std::unique_ptr<ProfileDriverServices> m_driverServices;
    std::unique_ptr<DriverThread> m_driver;
    std::unique_ptr<MouseChangeNotifier> m_changeNotifier;
    std::unique_ptr<WindowsPowerEvents> m_power;
    SystemTimeOfDayClock m_timeOfDay;
    std::unique_ptr<MacroRecorder> m_recorder; // holds the keyboard capture while recording
    std::unique_ptr<ProgramSequence> m_sequence;
    bool m_windowEnded = false;
};

} // namespace virevur
