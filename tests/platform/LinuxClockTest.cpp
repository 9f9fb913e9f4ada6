#include "platform/linux/LinuxClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <pthread.h>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;

TEST(LinuxClockTest, ReadsTheSameClockAsTheStandardSteadyClock)
{
    LinuxClock clock;
    const auto before = std::chrono::steady_clock::now();
    const auto now = clock.now();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Never early, whether the deadline has passed, falls within the spin, or lies beyond it; with
// no spin at all and with a spin longer than the wait.
TEST(LinuxClockTest, DeadlineWaitsNeverEndEarly)
{
    for (const auto spin : {0us, LinuxClock::kDefaultSpin, 10000us}) {
        LinuxClock clock(spin);
        for (const auto offset : {-1000us, 0us, 50us, 300us, 3000us}) {
            const auto deadline = clock.now() + offset;
            clock.sleepUntil(deadline);
            EXPECT_GE(clock.now(), deadline)
                << "spin " << spin.count() << " us, deadline in " << offset.count() << " us";
        }
        const auto start = clock.now();
        clock.sleepFor(2ms);
        EXPECT_GE(clock.now() - start, 2ms) << "spin " << spin.count() << " us";
    }
}

// A signal handled on the sleeping thread (a debugger, a profiler, a desktop's SIGCHLD) wakes a
// sleep early; the wait goes back to sleep for the same deadline.
TEST(LinuxClockTest, SignalsDoNotCutAWaitShort)
{
    struct sigaction action {
    };
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no automatic restart: the sleep returns EINTR
    struct sigaction previous {
    };
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    LinuxClock clock;
    for (const bool relative : {false, true}) {
        std::atomic<bool> sleeping{false};
        Clock::TimePoint deadline, woke;
        std::thread sleeper([&] {
            deadline = clock.now() + 100ms;
            sleeping = true;
            if (relative)
                clock.sleepFor(100ms);
            else
                clock.sleepUntil(deadline);
            woke = clock.now();
        });
        while (!sleeping)
            std::this_thread::yield();
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(10ms);
            pthread_kill(sleeper.native_handle(), SIGUSR1);
        }
        sleeper.join();
        EXPECT_GE(woke, deadline) << (relative ? "sleepFor" : "sleepUntil");
    }
    sigaction(SIGUSR1, &previous, nullptr);
}

} // namespace
} // namespace virevur
