#pragma once

#include <chrono>
#include <thread>

namespace virevur
{

// Time as the worker threads see it, so tests can run their waits without real delays and still
// check the schedule. Every member may be called from any thread.
class Clock
{
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() = 0;
    // Returns at or after the deadline (at once when it has passed).
    virtual void sleepUntil(TimePoint deadline) = 0;
    virtual void sleepFor(Duration duration) { sleepUntil(now() + duration); }
};

// The real steady clock.
class SteadyClock final : public Clock
{
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override { std::this_thread::sleep_until(deadline); }
    void sleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

} // namespace virevur
