#pragma once

#include "app/TrayIconController.h"
#include "device/DeviceLink.h"
#include "device/RuntimeFlags.h"
#include "device/SettingsUploader.h"
#include "platform/DataPaths.h"
#include "platform/FileDialogs.h"
#include "platform/Hid.h"
#include "platform/TrayIcon.h"
#include "profiles/ProfileExchange.h"
#include "profiles/ProfileStore.h"
#include "profiles/SettingsModel.h"
#include "ui/CWyxMenu.h"
#include "ui/MainWindow.h"
#include "ui/PictureSource.h"
#include "ui/QtWindowPort.h"
#include "ui/SkinImages.h"
#include "ui/SkinLayout.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>

namespace virevur
{

class ProgramSequence;

// How the window comes up at the end of the start-up.
enum class WindowStart {
    Shown,
    // Through the window's own hide path (the close entry's): into the tray where the desktop
    // has one, minimised otherwise. For a start at login.
    Hidden,
};

// The platform pieces and the parts of the program that start-up wires in but does not own.
// Every hook runs on the window thread; an unset hook is skipped.
struct ProgramServices {
    HidBackend* hid = nullptr;               // required
    std::function<void()> startDriverThread; // step 2
    std::function<void()> startBlinkThread;  // step 3 and every later start
    std::function<void()> startIndicatorThread;
    std::function<void()> loadMacros;     // step 15
    std::function<void()> macrosLoaded;   // step 17: the macro editor's first selected line
    std::function<void()> releaseAltKeys; // first step of the close sequence (seven key-ups)
    // Gives back the keyboard a recording took: before the close sequence's keys, which would
    // otherwise land in the program's own capture, and whenever the program ends (an unplug,
    // which in the demo leaves the process running).
    std::function<void()> releaseKeyboard;
    // The notification area; nullptr: the desktop's (QSystemTrayIcon). Tests pass a fake.
    TrayIcon* trayIcon = nullptr;
    // The open and save dialogs of the profile and macro files; nullptr: Qt's file dialogs.
    FileDialogs* fileDialogs = nullptr;
    // Runs once the window has ended (close sequence or unplug). Unset: the event loop ends.
    std::function<void()> programEnded;
    // Replaces the message boxes (tests, the demo's log).
    std::function<void(const QString& caption, const QString& text)> presentMessage;
    // Once the window is up (after its first paint; at the end of a hidden start): what the
    // start-up leaves until then, since the window does not need it to show.
    std::function<void()> windowUp;
};

// Owns everything the main window controls for the life of the process and runs the start-up
// sequence, the close sequence and the device and power events. Window thread.
class Program
{
public:
    Program(ProgramPaths paths, ProgramServices services);
    ~Program();

    // Start-up in its fixed order. Returns when the window is up, or when the start-up has
    // ended the program (a missing skin file, no mouse): then ended() is true.
    void initialise(WindowStart start = WindowStart::Shown);

    // Alt releases, tray icon removed, release report when the mouse is open, window ended.
    void closeProgram();
    // Device events as the HID backend delivers them (on the window thread).
    void onHidEvent(const HidEvent& event);
    // A power event of the system (suspend, resume): the mouse may have lost its settings.
    void onPowerEvent();
    // A later start of the program asks for the window: shown again in its normal state (also
    // from the tray, whose icon stays), not raised. A window that has ended stays gone. On
    // Wayland, where only the compositor un-minimises and raises, the start's activation token
    // (when it had one) asks the compositor to raise the window and give it the focus.
    void restoreWindow(const QByteArray& activationToken = {});

    // The tray icon and the window's visibility (main-page entries 2 and 13 hide through
    // addTrayIcon; without a notification area they minimise).
    void addTrayIcon() { m_tray->addTrayIcon(); }
    void removeTrayIcon() { m_tray->removeTrayIcon(); }
    int onTrayNotify(int iconId, int mouseMessage)
    {
        return m_tray->onTrayNotify(iconId, mouseMessage);
    }
    // Shown, minimised, or hidden with the icon in the tray (an ended window counts as hidden).
    WindowVisibility visibility() const { return m_tray->visibility(); }
    bool isHidden() const { return visibility() == WindowVisibility::Hidden; }
    TrayIconController& tray() { return *m_tray; }
    TrayIcon& trayIcon() { return *m_services.trayIcon; }
    FileDialogs& fileDialogs() { return *m_services.fileDialogs; }

    bool ended() const { return m_window->ended(); }
    bool closeSequenceRan() const;

    // Hooks may be set after construction, before initialise().
    ProgramServices& services() { return m_services; }

    ZERA_VidurDlg& window() { return *m_window; }
    QtWindowPort& windowPort() { return *m_port; }
    SettingsModel& model() { return m_model; }
    ProfileStore& store() { return m_store; }
    RuntimeFlags& flags() { return m_flags; }
    DeviceLink& link() { return m_link; }
    SettingsUploader& uploader() { return *m_uploader; }
    const SkinLayout& layout() const { return m_layout; }
    // The owner-drawn menus: the event list's context menu and the tray menu, made at start-up.
    CWyxMenu& eventMenu() { return *m_eventMenu; }
    CWyxMenu& trayMenu() { return *m_trayMenu; }
    const ProgramPaths& paths() const { return m_paths; }

    static QString insertMousePrompt();

private:
    class MainWindowVisibility;

    void startBlinkThread();
    void watchPowerEvents();
    void afterWindowUp();

    ProgramPaths m_paths;
    ProgramServices m_services;
    std::future<void> m_fontWarmUp;

    SettingsModel m_model;
    ProfileStore m_store;
    RuntimeFlags m_flags;
    DeviceLink m_link;
    SkinLayout m_layout;
    PictureCache m_pictureCache;
    std::unique_ptr<CachedPictures> m_pictures;
    std::unique_ptr<CWyxMenu> m_eventMenu;
    std::unique_ptr<CWyxMenu> m_trayMenu;
    std::unique_ptr<ZERA_VidurDlg> m_window;
    std::unique_ptr<QtWindowPort> m_port;
    std::unique_ptr<SettingsUploader> m_uploader;
    std::unique_ptr<TrayIcon> m_ownTrayIcon;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<MainWindowVisibility> m_windowVisibility;
    std::unique_ptr<TrayIconController> m_tray;
    std::unique_ptr<ProfileExchange> m_profileExchange;
    std::unique_ptr<ProgramSequence> m_sequence;
};

} // namespace virevur
