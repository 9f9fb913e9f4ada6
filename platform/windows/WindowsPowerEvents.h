#pragma once

#include <functional>
#include <memory>

namespace virevur
{

// The system's suspend and resume notifications, behind a seam so that a stand-in can play the
// system in the tests.
class PowerNotifications
{
public:
    // A registration; destroying it unregisters and waits for a call in progress, so that none
    // comes after.
    class Registration
    {
    public:
        virtual ~Registration() = default;
    };
    // Called with the power broadcast's event type (PBT_APMSUSPEND, PBT_APMRESUMEAUTOMATIC, ...)
    // on a thread of the system's.
    using Callback = std::function<void(unsigned long type)>;

    virtual ~PowerNotifications() = default;
    // PowerRegisterSuspendResumeNotification with a callback (DEVICE_NOTIFY_CALLBACK): no window
    // needed. Null when the system offers no such service.
    virtual std::unique_ptr<Registration> watch(Callback callback) = 0;
};

// The real calls (powrprof.dll, looked up at run time: Windows 7 lacks them).
std::unique_ptr<PowerNotifications> makeWindowsPowerNotifications();

// Suspend and resume of the machine on Windows, with the meaning the Linux watch has: one call
// before the machine sleeps and one when it is back (the mouse may come back without its
// settings, and uploading before sleep does no harm). Without the service nothing is reported
// and nothing fails.
//
// onPowerEvent runs on the system's thread: it must only post the work to the window thread
// (where the Linux watch calls it). It is not called once the watch is destroyed.
class WindowsPowerEvents
{
public:
    explicit WindowsPowerEvents(
        std::function<void()> onPowerEvent,
        std::unique_ptr<PowerNotifications> system = makeWindowsPowerNotifications());
    ~WindowsPowerEvents();
    WindowsPowerEvents(const WindowsPowerEvents&) = delete;
    WindowsPowerEvents& operator=(const WindowsPowerEvents&) = delete;

    // Whether the notifications are being watched.
    bool watching() const { return m_registration != nullptr; }

private:
    void notified(unsigned long type) const;

    std::function<void()> m_onPowerEvent;
    std::unique_ptr<PowerNotifications> m_system;
    // Last: released first, so that no system call reaches a half-destroyed watch.
    std::unique_ptr<PowerNotifications::Registration> m_registration;
};

} // namespace virevur
