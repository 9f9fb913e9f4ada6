#include "app/QtTrayIcon.h"

#include "ui/CWyxMenu.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QMenu>

namespace virevur
{

namespace
{

// A StatusNotifierItem host draws the menus of the icons it shows. Qt itself decides between a
// StatusNotifierItem and an XEmbed icon by the same question, asked once per process.
bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

} // namespace

QtTrayIcon::QtTrayIcon(std::function<QMenu*()> menu, std::function<QIcon()> icon)
    : m_menu(std::move(menu)), m_icon(std::move(icon))
{
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::hostAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::create()
{
    m_trayIcon = std::make_unique<QSystemTrayIcon>();
    m_trayIcon->setToolTip(QString::fromLatin1(kTip));
    // Queued: a handler may take the icon away, which must not happen inside the icon's own
    // mouse handling.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, &QtTrayIcon::activated,
            Qt::QueuedConnection);
    m_hostDrawsMenus = statusNotifierHostRegistered();
    QMenu* menu = m_menu ? m_menu() : nullptr;
    if (m_hostDrawsMenus && menu) {
        m_trayIcon->setContextMenu(menu);
        connect(menu, &QMenu::triggered, this, [this](QAction* action) {
            const int command = CWyxMenu::commandId(action);
            if (command > 0 && menuCommand)
                menuCommand(command);
        });
    }
}

void QtTrayIcon::add()
{
    if (!m_trayIcon)
        create();
    m_trayIcon->setIcon(m_icon ? m_icon() : QIcon());
    // Hidden and shown again, the icon is docked anew, also into a tray that came up since.
    m_trayIcon->hide();
    m_trayIcon->show();
}

void QtTrayIcon::remove()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

bool QtTrayIcon::shown() const
{
    return m_trayIcon && m_trayIcon->isVisible();
}

QRect QtTrayIcon::geometry() const
{
    return m_trayIcon && m_trayIcon->isVisible() ? m_trayIcon->geometry() : QRect();
}

int QtTrayIcon::mouseMessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return kLeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return kLeftDoubleClick;
    case QSystemTrayIcon::Context:
        return kRightButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return kMiddleButtonUp;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

void QtTrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // Where the host draws the menu, it has shown the exported one already.
    if (reason == QSystemTrayIcon::Context && m_hostDrawsMenus)
        return;
    // The icon may have been taken away while this report waited in the queue.
    if (!shown())
        return;
    // Such a host has no double-click: its click (Activate) is the one way back to the window,
    // as the double-click is on an icon of the program's own drawing.
    if (reason == QSystemTrayIcon::Trigger && m_hostDrawsMenus) {
        if (notify)
            notify(kIconId, kLeftDoubleClick);
        return;
    }
    if (const int message = mouseMessageFor(reason); message && notify)
        notify(kIconId, message);
}

} // namespace virevur
