#pragma once

#include "platform/TimeOfDayClock.h"

#include <atomic>

namespace virevur
{

// A time of day that tests set and move; it wraps at midnight like the real one. Any thread.
class ManualTimeOfDayClock final : public TimeOfDayClock
{
public:
    explicit ManualTimeOfDayClock(std::int32_t milliseconds = 0) : m_now(milliseconds) {}

    std::int32_t millisecondsOfDay() override { return m_now.load(); }
    void set(std::int32_t milliseconds) { m_now.store(milliseconds); }
    void advance(std::int32_t milliseconds)
    {
        m_now.store((m_now.load() + milliseconds) % kMillisecondsPerDay);
    }

private:
    std::atomic<std::int32_t> m_now;
};

} // namespace virevur
