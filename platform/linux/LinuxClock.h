#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace virevur
{

// The monotonic clock, with waits that end on the deadline rather than whenever the system gets
// round to waking the thread. sleepUntil sleeps to an absolute deadline less the spin margin (so a
// late wake-up does not move the next deadline) and spins on the clock with the processor's pause
// hint for the rest: a timed wait of the driver thread ends within a few microseconds of its
// deadline unless the machine holds the thread off the processor. sleepFor is a plain sleep for
// pauses whose exact end does not matter, and never spins. Any thread.
//
// now() is std::chrono::steady_clock, which reads CLOCK_MONOTONIC on Linux: the clock the waits
// sleep on, and its time points mix with the standard clock's.
class LinuxClock final : public Clock
{
public:
    // Measured on a 2-core virtual machine whose kernel does not
    // preempt kernel code: a raised thread's wake-up is late by about 40 us typically, but by
    // 0.4 to 0.6 ms in 1 % of wake-ups while other processes keep both cores busy. 500 us covers
    // that and costs about 2 % of a core while a macro of 5 to 50 ms delays plays, nothing
    // otherwise.
    static constexpr std::chrono::microseconds kDefaultSpin{500};

    explicit LinuxClock(std::chrono::nanoseconds spin = kDefaultSpin) : m_spin(spin) {}

    TimePoint now() override;
    void sleepUntil(TimePoint deadline) override;
    void sleepFor(Duration duration) override;

private:
    std::chrono::nanoseconds m_spin;
};

} // namespace virevur
