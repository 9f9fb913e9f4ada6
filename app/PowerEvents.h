#pragma once

#include <QObject>

#include <functional>

namespace virevur
{

// Suspend and resume of the machine, from logind's PrepareForSleep signal on the system bus.
// Without a system bus (containers, some sessions) nothing is reported and nothing fails.
class PowerEvents : public QObject
{
    Q_OBJECT
public:
    explicit PowerEvents(std::function<void()> onPowerEvent, QObject* parent = nullptr);

    // Whether the signal is being watched.
    bool watching() const { return m_watching; }

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);

private:
    std::function<void()> m_onPowerEvent;
    bool m_watching = false;
};

} // namespace virevur
