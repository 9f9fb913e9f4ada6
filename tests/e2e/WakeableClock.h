#pragma once

#include "platform/Clock.h"

#include <condition_variable>
#include <mutex>

namespace virevur::test
{

// The real steady clock, whose waits a test can end early: after wakeAll() every wait, running
// or later, returns at once. Lets a test end the program's animation threads without sitting out
// a blink burst. Thread-safe.
class WakeableClock final : public Clock
{
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }

    void sleepUntil(TimePoint deadline) override
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_until(lock, deadline, [this] { return m_woken; });
    }

    void wakeAll()
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
};

} // namespace virevur::test
