#pragma once

#include "platform/TrayIcon.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;

namespace virevur
{

// TrayIcon on QSystemTrayIcon. On X11 Qt docks the icon into an XEmbed tray, or, when a
// StatusNotifierWatcher with a host is on the session bus, registers a StatusNotifierItem. An
// XEmbed tray leaves the menu to the program, which draws it itself (the owner-drawn tray menu
// at the pointer, after a right-button release); a StatusNotifierItem host draws menus itself
// from a menu the program exports, so there the tray menu's texts and commands are exported and
// its choices come back through menuCommand. Window thread.
class QtTrayIcon final : public QObject, public TrayIcon
{
public:
    // menu: the tray menu's popup (read at the first add, after start-up has built it); icon:
    // the program's icon (a tray icon without a picture does not show), read at each add.
    QtTrayIcon(std::function<QMenu*()> menu, std::function<QIcon()> icon);
    ~QtTrayIcon() override;

    bool hostAvailable() const override;
    void add() override;
    void remove() override;
    bool shown() const override;

    // Whether the notification area draws the tray menu itself (known from the first add on).
    bool hostDrawsMenus() const { return m_hostDrawsMenus; }
    // The icon's place on the screen where the platform tells it (an XEmbed tray does), else
    // an empty rectangle.
    QRect geometry() const;

    // The mouse message for what Qt reports of the icon; 0 for nothing to report.
    static int mouseMessageFor(QSystemTrayIcon::ActivationReason reason);

private:
    void create();
    void activated(QSystemTrayIcon::ActivationReason reason);

    std::function<QMenu*()> m_menu;
    std::function<QIcon()> m_icon;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    bool m_hostDrawsMenus = false;
};

} // namespace virevur
