#include "platform/windows/WindowsPowerEvents.h"

#include <windows.h>

namespace virevur
{

namespace
{

// powrprof.dll's suspend-resume registration. mingw's powrprof.h does not declare it, so it is
// looked up at run time with these declarations of the documented layout.
namespace pr
{
using Routine = ULONG(CALLBACK*)(PVOID context, ULONG type, PVOID setting);
struct SubscribeParameters { // DEVICE_NOTIFY_SUBSCRIBE_PARAMETERS
    Routine Callback;
    PVOID Context;
};
using Register = DWORD(WINAPI*)(DWORD flags, HANDLE recipient, PVOID* registration);
using Unregister = DWORD(WINAPI*)(PVOID registration);
constexpr DWORD kCallbackRecipient = 2; // DEVICE_NOTIFY_CALLBACK
} // namespace pr

class PowrprofRegistration final : public PowerNotifications::Registration
{
public:
    static std::unique_ptr<PowrprofRegistration> start(PowerNotifications::Callback callback)
    {
        const HMODULE library = LoadLibraryW(L"powrprof.dll");
        if (!library)
            return nullptr;
        const auto registerNotification = reinterpret_cast<pr::Register>(reinterpret_cast<void*>(
            GetProcAddress(library, "PowerRegisterSuspendResumeNotification")));
        const auto unregister = reinterpret_cast<pr::Unregister>(reinterpret_cast<void*>(
            GetProcAddress(library, "PowerUnregisterSuspendResumeNotification")));
        if (!registerNotification || !unregister) {
            FreeLibrary(library);
            return nullptr;
        }
        std::unique_ptr<PowrprofRegistration> registration(
            new PowrprofRegistration(library, unregister, std::move(callback)));
        // The parameters are the recipient: they live as long as the registration.
        if (registerNotification(pr::kCallbackRecipient, &registration->m_parameters,
                                 &registration->m_handle) != ERROR_SUCCESS)
            registration->m_handle = nullptr;
        if (!registration->m_handle)
            return nullptr;
        return registration;
    }

    ~PowrprofRegistration() override
    {
        if (m_handle)
            m_unregister(m_handle);
        FreeLibrary(m_library);
    }
    PowrprofRegistration(const PowrprofRegistration&) = delete;
    PowrprofRegistration& operator=(const PowrprofRegistration&) = delete;

private:
    PowrprofRegistration(HMODULE library, pr::Unregister unregister,
                         PowerNotifications::Callback callback)
        : m_library(library), m_unregister(unregister), m_callback(std::move(callback))
    {
        m_parameters.Callback = &PowrprofRegistration::called;
        m_parameters.Context = this;
    }

    static ULONG CALLBACK called(PVOID context, ULONG type, PVOID)
    {
        static_cast<PowrprofRegistration*>(context)->m_callback(type);
        return ERROR_SUCCESS;
    }

    HMODULE m_library;
    pr::Unregister m_unregister;
    PowerNotifications::Callback m_callback;
    pr::SubscribeParameters m_parameters{};
    PVOID m_handle = nullptr;
};

class PowrprofNotifications final : public PowerNotifications
{
public:
    std::unique_ptr<Registration> watch(Callback callback) override
    {
        return PowrprofRegistration::start(std::move(callback));
    }
};

} // namespace

std::unique_ptr<PowerNotifications> makeWindowsPowerNotifications()
{
    return std::make_unique<PowrprofNotifications>();
}

WindowsPowerEvents::WindowsPowerEvents(std::function<void()> onPowerEvent,
                                       std::unique_ptr<PowerNotifications> system)
    : m_onPowerEvent(std::move(onPowerEvent)), m_system(std::move(system))
{
    if (m_system)
        m_registration = m_system->watch([this](unsigned long type) { notified(type); });
}

WindowsPowerEvents::~WindowsPowerEvents()
{
    // Unregister first: this waits for a call in progress.
    m_registration.reset();
}

void WindowsPowerEvents::notified(unsigned long type) const
{
    // A resume always brings PBT_APMRESUMEAUTOMATIC; PBT_APMRESUMESUSPEND follows only when
    // someone is at the machine, so counting it too would upload twice. Power-source and
    // setting changes are no sleep at all.
    if ((type == PBT_APMSUSPEND || type == PBT_APMRESUMEAUTOMATIC) && m_onPowerEvent)
        m_onPowerEvent();
}

} // namespace virevur
