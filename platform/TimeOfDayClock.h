#pragma once

#include <chrono>
#include <cstdint>

namespace virevur
{

// The time of day as recording measures the pauses between keys: milliseconds since the last
// midnight in UTC, 0 .. 86399999. Any thread.
class TimeOfDayClock
{
public:
    static constexpr std::int32_t kMillisecondsPerDay = 86'400'000;

    virtual ~TimeOfDayClock() = default;
    virtual std::int32_t millisecondsOfDay() = 0;
};

// The system's wall clock. A day is 86400 s of the system clock (leap seconds are not
// counted), so the value wraps to 0 at midnight UTC whatever the local time zone.
class SystemTimeOfDayClock final : public TimeOfDayClock
{
public:
    std::int32_t millisecondsOfDay() override
    {
        using namespace std::chrono;
        const auto sinceEpoch =
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        auto ofDay = sinceEpoch % kMillisecondsPerDay;
        if (ofDay < 0) // a clock set before 1970
            ofDay += kMillisecondsPerDay;
        return static_cast<std::int32_t>(ofDay);
    }
};

} // namespace virevur
