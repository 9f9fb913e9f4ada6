#include "platform/linux/LinuxClock.h"

#include <cerrno>
#include <ctime>

namespace virevur
{

namespace
{

timespec toTimespec(std::chrono::nanoseconds value)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec = static_cast<long>((value - seconds).count());
    return result;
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
    timespec current{};
    clock_gettime(CLOCK_MONOTONIC, &current);
    return TimePoint(std::chrono::duration_cast<Duration>(
        std::chrono::seconds(current.tv_sec) + std::chrono::nanoseconds(current.tv_nsec)));
}

void LinuxClock::sleepUntil(TimePoint deadline)
{
    const TimePoint wake = deadline - m_spin;
    if (now() < wake) {
        // An absolute deadline: a signal that interrupts the sleep just sleeps again to the same
        // moment, and the time spent getting here is not added to the wait.
        const timespec until = toTimespec(wake.time_since_epoch());
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    while (now() < deadline)
        spinPause();
}

void LinuxClock::sleepFor(Duration duration)
{
    if (duration <= Duration::zero())
        return;
    const timespec until = toTimespec((now() + duration).time_since_epoch());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace virevur
