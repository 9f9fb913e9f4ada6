#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace virevur
{

// The monotonic clock with waits that end on the deadline, as LinuxClock does on Linux:
// sleepUntil sleeps on a high-resolution waitable timer to the deadline less the spin margin and
// spins on the clock for the rest; it never returns before the deadline. sleepFor sleeps on the
// timer and never spins. A plain Sleep() would round every wait up to the system's timer tick
// (15.6 ms unless some program asked for less). Any thread; each thread keeps a timer of its own.
//
// now() is std::chrono::steady_clock (QueryPerformanceCounter), whose time points mix with the
// standard clock's.
class WindowsClock final : public Clock
{
public:
    // As on Linux: covers the usual lateness of a wake-up of a raised thread.
    static constexpr std::chrono::microseconds kDefaultSpin{500};

    explicit WindowsClock(std::chrono::nanoseconds spin = kDefaultSpin) : m_spin(spin) {}

    TimePoint now() override;
    void sleepUntil(TimePoint deadline) override;
    void sleepFor(Duration duration) override;

private:
    std::chrono::nanoseconds m_spin;
};

} // namespace virevur
