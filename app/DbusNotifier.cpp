#include "app/DbusNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace virevur
{

DbusNotifier::DbusNotifier(std::function<QDBusConnection()> connectBus, QObject* parent)
    : QObject(parent), m_connectBus(std::move(connectBus))
{
}

void DbusNotifier::notify(const std::string& summary, NotificationId replacesId, Answer answer)
{
    if (!m_bus)
        m_bus = m_connectBus ? m_connectBus() : QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        answer(std::nullopt);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout);
    // -1: the server's own display time.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("virevur")}};
    call << QStringLiteral("Virevur") << static_cast<uint>(replacesId) << QStringLiteral("virevur")
         << QString::fromStdString(summary) << QString() << QStringList() << hints
         << static_cast<int>(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                if (reply.isError())
                    answer(std::nullopt);
                else
                    answer(reply.value());
            });
}

} // namespace virevur
