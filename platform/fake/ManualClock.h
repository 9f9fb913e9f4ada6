#pragma once

#include "platform/Clock.h"

#include <functional>
#include <mutex>
#include <vector>

namespace virevur
{

// A clock whose time moves only when someone sleeps: sleepUntil returns at once and sets the
// time to the deadline (time never goes back). Records every requested sleep as the duration it
// advanced the clock by. onSleep, when set, runs after each sleep on the sleeping thread (outside
// the clock's lock) so a test can change the world between a thread's steps. Thread-safe.
class ManualClock final : public Clock
{
public:
    TimePoint now() override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }

    void sleepUntil(TimePoint deadline) override
    {
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            const Duration slept = deadline > m_now ? deadline - m_now : Duration::zero();
            m_now += slept;
            m_sleeps.push_back(slept);
            hook = onSleep;
        }
        if (hook)
            hook();
    }

    void advance(Duration duration)
    {
        std::lock_guard lock(m_mutex);
        m_now += duration;
    }

    std::vector<Duration> sleeps() const
    {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

    // Set before the clock is shared with another thread.
    std::function<void()> onSleep;

private:
    mutable std::mutex m_mutex;
    TimePoint m_now{};
    std::vector<Duration> m_sleeps;
};

} // namespace virevur
