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
    // Returns at or after the deadline (at once when it has passed), as soon after it as the
    // clock can manage: for the timed pauses between synthetic events.
    virtual void sleepUntil(TimePoint deadline) = 0;
    // Returns after at least duration; may end later by the system's wake-up latency. For pauses
    // whose exact end does not matter (the driver loop, the animations).
    virtual void sleepFor(Duration duration) { sleepUntil(now() + duration); }
};

// The standard steady clock with plain sleeps. The program's driver uses the system's adapter
// (platform/linux/LinuxClock, platform/windows/WindowsClock), whose sleepUntil ends on the
// deadline.
class SteadyClock final : public Clock
{
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override
    {
        // The system may end a sleep a little early by this clock (Windows sleeps in ticks of
        // its own timer): sleep again until the deadline has passed.
        while (now() < deadline)
            std::this_thread::sleep_until(deadline);
    }
    void sleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

} // namespace virevur
