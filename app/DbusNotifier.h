#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace virevur
{

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Calls never wait for the service: its
// answer arrives on the window thread. Without a session bus or a service nothing is shown and
// the answer is empty. Window thread.
class DbusNotifier final : public QObject, public DesktopNotifier
{
    Q_OBJECT
public:
    // connectBus: gives the bus to call; the session bus when unset. Asked only at the first
    // notification, so a program that never notifies never connects.
    explicit DbusNotifier(std::function<QDBusConnection()> connectBus = {},
                          QObject* parent = nullptr);

    void notify(const std::string& summary, NotificationId replacesId, Answer answer) override;

    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    // How long an answer is waited for: a hanging service must not keep changes waiting.
    static constexpr int kAnswerTimeoutMs = 5000;

private:
    std::function<QDBusConnection()> m_connectBus;
    std::optional<QDBusConnection> m_bus;
};

} // namespace virevur
