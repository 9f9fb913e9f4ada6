#include "app/PowerEvents.h"

#include <QDBusConnection>

namespace virevur
{

PowerEvents::PowerEvents(std::function<void()> onPowerEvent, QObject* parent)
    : QObject(parent), m_onPowerEvent(std::move(onPowerEvent))
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    m_watching = bus.connect(QStringLiteral("org.freedesktop.login1"),
                             QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"),
                             QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void PowerEvents::prepareForSleep(bool)
{
    // Both directions count: the mouse may come back from a suspend without its settings, and
    // uploading before sleep does no harm.
    if (m_onPowerEvent)
        m_onPowerEvent();
}

} // namespace virevur
