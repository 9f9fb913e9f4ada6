#pragma once

#include "platform/TrayIcon.h"

#include <functional>

namespace virevur
{

// How the main window stands: shown (no tray icon), minimised to the taskbar (no tray icon), or
// hidden with its icon in the notification area.
enum class WindowVisibility { Shown, Minimised, Hidden };

// The main window as the tray moves it: the platform's show-window commands. Window thread.
class TrayWindow
{
public:
    virtual ~TrayWindow() = default;

    // Maps the window in the state it had (a minimised window stays minimised).
    virtual void show() = 0;
    // Brings the window back to its normal size (and shows it).
    virtual void restore() = 0;
    virtual void minimise() = 0;
    virtual void hide() = 0;
    virtual WindowVisibility visibility() const = 0;
    // Opens the tray menu's popup with its top-left corner at the pointer and waits until it
    // closes: the command chosen, or 0 when the user clicked elsewhere.
    virtual int openTrayMenu() = 0;
};

// The tray icon and the window's visibility: when the icon comes and goes, what a click on it
// does, and the two commands of its menu. Where the desktop has no notification area, hiding
// would leave a running program that only a second start could bring back, so hiding minimises
// instead and the hidden state is never entered; a notification area that appears later is used
// from the next hide on. Window thread.
class TrayIconController
{
public:
    static constexpr int kShowCommand = 32801; // "显示界面   "
    static constexpr int kExitCommand = 32800; // "退出驱动"

    // tray: the notification area, or nullptr where there is none at all.
    TrayIconController(TrayWindow& window, TrayIcon* tray);
    ~TrayIconController();
    TrayIconController(const TrayIconController&) = delete;
    TrayIconController& operator=(const TrayIconController&) = delete;

    // Icon in, then the window minimised and hidden; without a notification area, minimised.
    void addTrayIcon();
    // Harmless when no icon is shown.
    void removeTrayIcon();
    // A user action on an icon: 1 (and nothing done) for an icon that is not ours, else 0. A
    // double-click takes the icon away and brings the window back at its normal size; a
    // right-button release opens the tray menu at the pointer; everything else does nothing.
    int onTrayNotify(int iconId, int mouseMessage);
    // The tray menu's commands; false for any other command (left to its owner).
    bool onCommand(int command);

    WindowVisibility visibility() const { return m_window.visibility(); }
    bool iconShown() const { return m_tray && m_tray->shown(); }

    // The close sequence, for the exit command.
    std::function<void()> closeProgram;

private:
    TrayWindow& m_window;
    TrayIcon* m_tray;
};

} // namespace virevur
