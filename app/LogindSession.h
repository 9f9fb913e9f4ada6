#pragma once

#include "platform/LoginSession.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>

namespace virevur
{

// This program's login session as systemd-logind tells it over D-Bus (org.freedesktop.login1 on
// the system bus): its Active property, followed through the session's PropertiesChanged
// signals. The session is logind's "auto" session: the caller's own, or, for a program started
// outside any session (by the user's service manager), the user's graphical session, which is
// the one whose seat its input reaches.
//
// Nothing waits for logind: the session is taken as active until logind has said otherwise, and
// stays so where there is no logind (no system bus, no such service, no session: containers,
// services), so the program works there as before. Created and told on the window thread;
// isActive() from any thread.
class LogindSession final : public QObject, public LoginSession
{
    Q_OBJECT
public:
    // Where the lookup of the session stands.
    enum class State {
        LookingUp, // asked logind for the session, no answer yet
        Following, // the session's Active property is followed
        NoSession, // no logind, or no session for this program: always active
    };

    // bus: the system bus in the program; tests give a bus of their own with a stand-in logind.
    explicit LogindSession(QDBusConnection bus, QObject* parent = nullptr);

    bool isActive() const override { return m_active.load(); }
    State state() const { return m_state; }
    // The session's object path once found.
    const QString& sessionPath() const { return m_path; }

    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kManagerPath = "/org/freedesktop/login1";
    static constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
    static constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
    // How long an answer of logind is waited for (in the background).
    static constexpr int kAnswerTimeoutMs = 5000;

Q_SIGNALS:
    // The session became active or inactive (not sent for the first answer when it is active).
    void activeChanged(bool active);
    // The lookup has ended: state() is Following or NoSession.
    void settled();

private Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void follow(const QString& path);
    void readActive();
    void setActive(bool active);
    void settle(State state);

    QDBusConnection m_bus;
    std::atomic<bool> m_active{true};
    State m_state = State::LookingUp;
    QString m_path;
};

} // namespace virevur
