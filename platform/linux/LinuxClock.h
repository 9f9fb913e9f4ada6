#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace virevur
{

// The monotonic clock, with waits that end on the deadline rather than up to a scheduler tick
// after it. sleepUntil sleeps to an absolute deadline less the spin margin (so a late wake-up
// does not move the next deadline) and spins on the clock with the processor's pause hint for
// the rest: a timed wait of the driver thread ends within a few microseconds of its deadline
// unless the machine holds the thread off the processor. sleepFor is a plain sleep for pauses
// whose exact end does not matter, and never spins. Any thread.
//
// now() is CLOCK_MONOTONIC, the clock std::chrono::steady_clock reads on Linux, so its time
// points mix with the standard clock's.
class LinuxClock final : public Clock
{
public:
    // Long enough to cover the wake-up latency of a raised thread on an idle machine, short
    // enough that the spin costs a fraction of a percent of a core in a busy macro (about 1 %
    // with a 200-event macro of 5 to 50 ms delays).
    static constexpr std::chrono::microseconds kDefaultSpin{200};

    explicit LinuxClock(std::chrono::nanoseconds spin = kDefaultSpin) : m_spin(spin) {}

    TimePoint now() override;
    void sleepUntil(TimePoint deadline) override;
    void sleepFor(Duration duration) override;

private:
    std::chrono::nanoseconds m_spin;
};

} // namespace virevur
