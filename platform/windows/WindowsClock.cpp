#include "platform/windows/WindowsClock.h"

#include <thread>

#include <windows.h>

namespace virevur
{

namespace
{

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// This thread's waitable timer: a high-resolution one where the system has them (Windows 10
// 1803 and later), else an ordinary one.
class ThreadTimer
{
public:
    ThreadTimer()
    {
        m_handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
        if (!m_handle)
            m_handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    ~ThreadTimer()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // Waits about `duration` (relative, so that the timer needs no other clock than this one).
    void wait(Clock::Duration duration)
    {
        if (duration <= Clock::Duration::zero())
            return;
        const auto ticks =
            std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>>(
                duration)
                .count();
        LARGE_INTEGER due{};
        due.QuadPart = -(ticks > 0 ? ticks : 1); // negative: relative, in 100 ns units
        if (m_handle && SetWaitableTimer(m_handle, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(m_handle, INFINITE);
            return;
        }
        std::this_thread::sleep_for(duration);
    }

private:
    HANDLE m_handle = nullptr;
};

ThreadTimer& threadTimer()
{
    thread_local ThreadTimer timer;
    return timer;
}

inline void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

Clock::TimePoint WindowsClock::now()
{
    return std::chrono::steady_clock::now();
}

void WindowsClock::sleepUntil(TimePoint deadline)
{
    // The timer may end a wait early or late by its resolution: wait again while the spin's start
    // is still ahead, then spin to the deadline.
    const TimePoint wake = deadline - m_spin;
    for (TimePoint current = now(); current < wake; current = now())
        threadTimer().wait(wake - current);
    while (now() < deadline)
        spinPause();
}

void WindowsClock::sleepFor(Duration duration)
{
    const TimePoint end = now() + duration;
    for (TimePoint current = now(); current < end; current = now())
        threadTimer().wait(end - current);
}

} // namespace virevur
