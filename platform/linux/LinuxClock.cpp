#include "platform/linux/LinuxClock.h"

#include <cerrno>
#include <ctime>

namespace virevur
{

namespace
{

// Sleeps to an absolute moment of CLOCK_MONOTONIC: a signal that interrupts the sleep just
// sleeps again to the same moment, and the time spent getting here is not added to the wait.
void sleepToMonotonic(Clock::TimePoint until)
{
    const auto sinceEpoch = until.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(seconds.count());
    deadline.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// Tells the processor this is a spin-wait: it saves power and leaves the core's resources to a
// sibling hardware thread.
inline void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

} // namespace

Clock::TimePoint LinuxClock::now()
{
    return std::chrono::steady_clock::now();
}

void LinuxClock::sleepUntil(TimePoint deadline)
{
    const TimePoint wake = deadline - m_spin;
    if (now() < wake)
        sleepToMonotonic(wake);
    while (now() < deadline)
        spinPause();
}

void LinuxClock::sleepFor(Duration duration)
{
    if (duration > Duration::zero())
        sleepToMonotonic(now() + duration);
}

} // namespace virevur
