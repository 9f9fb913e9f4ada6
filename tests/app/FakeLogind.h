#pragma once

// A stand-in for systemd-logind on a bus of the test's own: the manager's GetSession and sessions
// whose Active property the test switches, announced as logind announces it (PropertiesChanged
// on org.freedesktop.DBus.Properties, with the new value or as invalidated only).

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>
#include <ostream>

namespace virevur::test
{

class FakeLogindSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)
public:
    bool active() const { return m_active; }
    bool m_active = true;
};

class FakeLogindManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // The session "auto" names; empty: the caller has none.
    QString autoSession;
    QStringList asked;

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString& id)
    {
        asked << id;
        const QString name = id == QLatin1String("auto") ? autoSession : id;
        if (name.isEmpty()) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                           QStringLiteral("Caller does not belong to any known session"));
            return {};
        }
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/") + name);
    }
};

class FakeLogind
{
public:
    static constexpr const char* kInterface = "org.freedesktop.login1.Session";

    // Serves the manager on the bus under logind's name; autoSession as "auto".
    FakeLogind(PrivateSessionBus& bus, const QString& autoSession)
        : m_connection(bus.connect(QStringLiteral("fake-logind")))
    {
        m_manager.autoSession = autoSession;
        m_serving = m_connection.registerObject(QStringLiteral("/org/freedesktop/login1"),
                                                &m_manager, QDBusConnection::ExportAllSlots) &&
                    m_connection.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    bool serving() const { return m_serving; }
    const QStringList& asked() const { return m_manager.asked; }

    // A session named name (its path ends in it), active or not.
    bool addSession(const QString& name, bool active)
    {
        auto session = std::make_unique<FakeLogindSession>();
        session->m_active = active;
        const bool registered = m_connection.registerObject(pathOf(name), session.get(),
                                                            QDBusConnection::ExportAllProperties);
        m_sessions[name] = std::move(session);
        return registered;
    }

    enum class Announce { WithValue, Invalidated };
    friend void PrintTo(Announce how, std::ostream* os)
    {
        *os << (how == Announce::WithValue ? "with the value" : "invalidated");
    }
    // Switches the session and says so, as logind does on a switch of users at the seat.
    void setActive(const QString& name, bool active, Announce how = Announce::WithValue)
    {
        m_sessions.at(name)->m_active = active;
        announce(name, QString::fromLatin1(kInterface), active, how);
    }

    // Sends a PropertiesChanged of Active for name without changing the session.
    void announce(const QString& name, const QString& interface, bool active,
                  Announce how = Announce::WithValue)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            pathOf(name), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        QVariantMap changed;
        QStringList invalidated;
        if (how == Announce::WithValue)
            changed.insert(QStringLiteral("Active"), active);
        else
            invalidated << QStringLiteral("Active");
        signal << interface << changed << invalidated;
        m_connection.send(signal);
    }

    static QString pathOf(const QString& name)
    {
        return QStringLiteral("/org/freedesktop/login1/session/") + name;
    }

private:
    QDBusConnection m_connection;
    FakeLogindManager m_manager;
    std::map<QString, std::unique_ptr<FakeLogindSession>> m_sessions;
    bool m_serving = false;
};

} // namespace virevur::test
