#pragma once

#include "platform/DesktopNotifier.h"

namespace virevur
{

class Win32TrayIcon;

// Desktop notifications as balloons of the program's tray icon (a temporary icon while the
// program's own is not shown). A new balloon replaces the one shown, so every notification
// replaces the previous one whatever replacesId says. The answer runs before notify returns:
// a fresh id when the notification area took the balloon, nothing when it refused it.
// Window thread, like the tray icon it uses, which must outlive it.
class Win32BalloonNotifier final : public DesktopNotifier
{
public:
    explicit Win32BalloonNotifier(Win32TrayIcon& trayIcon) : m_trayIcon(trayIcon) {}

    void notify(const std::string& summary, NotificationId replacesId, Answer answer) override;

private:
    Win32TrayIcon& m_trayIcon;
    NotificationId m_lastId = 0;
};

} // namespace virevur
