#include "app/LogindSession.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>

namespace virevur
{

namespace
{

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kActive = QStringLiteral("Active");

} // namespace

LogindSession::LogindSession(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected()) {
        m_state = State::NoSession;
        return;
    }
    // "auto": the session of the caller, else its user's graphical session (logind resolves it
    // from the caller's credentials on the bus).
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kManagerPath),
        QString::fromLatin1(kManagerInterface), QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                finished->deleteLater();
                if (reply.isError())
                    settle(State::NoSession);
                else
                    follow(reply.value().path());
            });
}

void LogindSession::follow(const QString& path)
{
    m_path = path;
    // Listening before the first read, so no change falls between the two.
    if (!m_bus.connect(QString::fromLatin1(kService), path, kPropertiesInterface,
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)))) {
        settle(State::NoSession);
        return;
    }
    readActive();
}

void LogindSession::readActive()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), m_path,
                                                       kPropertiesInterface, QStringLiteral("Get"));
    call << QString::fromLatin1(kSessionInterface) << kActive;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                finished->deleteLater();
                const QVariant value = reply.isError() ? QVariant() : reply.value().variant();
                if (value.typeId() == QMetaType::Bool)
                    setActive(value.toBool());
                if (m_state == State::LookingUp)
                    settle(value.typeId() == QMetaType::Bool ? State::Following : State::NoSession);
            });
}

void LogindSession::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList& invalidated)
{
    if (interface != QLatin1String(kSessionInterface))
        return;
    const auto value = changed.constFind(kActive);
    if (value != changed.constEnd() && value->typeId() == QMetaType::Bool)
        setActive(value->toBool());
    else if (invalidated.contains(kActive))
        readActive(); // told that it changed, not to what
}

void LogindSession::setActive(bool active)
{
    if (m_active.exchange(active) != active)
        Q_EMIT activeChanged(active);
}

void LogindSession::settle(State state)
{
    m_state = state;
    Q_EMIT settled();
}

} // namespace virevur
