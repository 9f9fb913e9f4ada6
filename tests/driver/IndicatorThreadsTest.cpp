#include "driver/IndicatorThreads.h"
#include "platform/ThreadPriority.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/SchedulingProbe.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;
using Durations = std::vector<Clock::Duration>;

// Threads are kept so each test can join them; the clock's onSleep hook changes the world
// between a thread's steps.
class IndicatorTest : public ::testing::Test
{
protected:
    ~IndicatorTest() override { joinAll(); }
    void joinAll()
    {
        for (auto& thread : threads)
            thread.join();
        threads.clear();
    }

    RuntimeFlags flags;
    SettingsModel model;
    RecordingWindowPort window;
    ManualClock clock;
    std::vector<std::thread> threads;
    IndicatorThreads indicators{flags, model, window, clock, [this](std::function<void()> body) {
                                    threads.emplace_back(std::move(body));
                                }};
};

TEST_F(IndicatorTest, BlinkStartedOffTheMainPageEndsAtOnce)
{
    for (UiPage page : {UiPage::Color, UiPage::Advanced}) {
        flags.currentPage = page;
        flags.driverEngaged = false;
        flags.blinkOn = false;
        indicators.startBlinkThread();
        joinAll();
        EXPECT_TRUE(flags.blinkOn);
        EXPECT_FALSE(flags.blinkRunning);
        EXPECT_TRUE(clock.sleeps().empty());
        EXPECT_EQ(window.repaints(), 0);
    }
}

TEST_F(IndicatorTest, BlinkRunsInBurstsOfSixUntilTheMouseAnswers)
{
    flags.driverEngaged = false;
    flags.blinkOn = true;
    int sleeps = 0;
    std::vector<bool> phases;
    bool runningWhileBlinking = true;
    clock.onSleep = [&] {
        runningWhileBlinking = runningWhileBlinking && flags.blinkRunning;
        phases.push_back(flags.blinkOn);
        if (++sleeps == 8)
            flags.driverEngaged = true; // answered in the middle of the second burst
    };
    indicators.startBlinkThread();
    joinAll();
    EXPECT_TRUE(runningWhileBlinking);
    EXPECT_EQ(clock.sleeps(), Durations(12, 500ms)) << "the second burst is completed";
    EXPECT_EQ(window.repaints(), 12);
    EXPECT_EQ(window.promptRepaints(), 12) << "a blink repaints the prompt only";
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true, false, true, false, true, false,
                                         true, false, true}));
    EXPECT_TRUE(flags.blinkOn);
    EXPECT_FALSE(flags.blinkRunning);
}

TEST_F(IndicatorTest, BlinkEndsWhenTheMainPageIsLeft)
{
    flags.driverEngaged = false;
    int sleeps = 0;
    clock.onSleep = [&] {
        if (++sleeps == 2)
            flags.currentPage = UiPage::Advanced;
    };
    indicators.startBlinkThread();
    joinAll();
    EXPECT_EQ(clock.sleeps().size(), 6u);
    EXPECT_FALSE(flags.driverEngaged);
    EXPECT_TRUE(flags.blinkOn);
}

TEST_F(IndicatorTest, StartersRespectTheRunningFlags)
{
    flags.blinkRunning = true;
    indicators.startBlinkThreadIfIdle();
    flags.indicatorRunning = true;
    indicators.startIndicatorThreadIfIdle();
    EXPECT_TRUE(threads.empty());

    flags.blinkRunning = false;
    flags.indicatorRunning = false;
    flags.currentPage = UiPage::Advanced; // both end at their first check
    indicators.startBlinkThreadIfIdle();
    indicators.startIndicatorThreadIfIdle();
    EXPECT_EQ(threads.size(), 2u);
    joinAll();
    EXPECT_FALSE(flags.blinkRunning);
    EXPECT_FALSE(flags.indicatorRunning);
}

// Runs the indicator thread for the given number of sleeps on the colour page, recording after
// each sleep (dark, level); change runs before the recording of that sleep.
struct Phase {
    bool dark;
    int level;
    bool operator==(const Phase&) const = default;
};

class LedPreviewTest : public IndicatorTest
{
protected:
    std::vector<Phase> run(int sleepCount, std::function<void(int)> change = {})
    {
        flags.currentPage = UiPage::Color;
        std::vector<Phase> phases;
        int sleeps = 0;
        clock.onSleep = [&] {
            phases.push_back({flags.ledPreviewDark, flags.ledPreviewLevel});
            ++sleeps;
            if (change)
                change(sleeps);
            if (sleeps == sleepCount)
                flags.currentPage = UiPage::Main;
        };
        indicators.startIndicatorThreadIfIdle();
        joinAll();
        EXPECT_FALSE(flags.indicatorRunning);
        return phases;
    }
    void setLevelAndLed(int level, int led)
    {
        std::lock_guard lock(model.settingsLock);
        model.workingSettings.DPI_LEVEL = level;
        model.companions.appliedLed = static_cast<std::uint8_t>(led);
    }
};

TEST_F(LedPreviewTest, ModeThreeStaysDarkAndRepaintsEvery1200ms)
{
    setLevelAndLed(1, 3);
    const auto phases = run(3);
    EXPECT_EQ(phases, (std::vector<Phase>{{true, 1}, {true, 1}, {true, 1}}));
    EXPECT_EQ(clock.sleeps(), Durations(3, 1200ms));
    EXPECT_EQ(window.repaints(), 3);
}

TEST_F(LedPreviewTest, ModeTwoStaysLitInTheCurrentLevel)
{
    setLevelAndLed(2, 2);
    EXPECT_EQ(run(2), (std::vector<Phase>{{false, 2}, {false, 2}}));
}

TEST_F(LedPreviewTest, ModeOneTurnsThroughTheLevelsIn800msPhases)
{
    setLevelAndLed(3, 1);
    const auto phases = run(4);
    EXPECT_EQ(phases, (std::vector<Phase>{{true, 0}, {false, 0}, {true, 1}, {false, 1}}));
    EXPECT_EQ(clock.sleeps(), Durations(4, 800ms));
}

TEST_F(LedPreviewTest, LevelChangeHoldsTheNewLevelLitThenContinuesFromIt)
{
    setLevelAndLed(0, 0);
    const auto phases = run(5, [&](int sleeps) {
        if (sleeps == 1)
            setLevelAndLed(2, 0);
    });
    // Phase 1: level 0 goes dark. Then level 2 lit for 2000 + 1200 ms, dark, level 3 lit.
    EXPECT_EQ(phases,
              (std::vector<Phase>{{true, 1}, {false, 2}, {false, 2}, {true, 3}, {false, 3}}));
    EXPECT_EQ(clock.sleeps(), (Durations{1200ms, 2000ms, 1200ms, 1200ms, 1200ms}));
}

// The blink thread may be started by an upload on the raised driver thread (next profile); it
// runs at normal priority all the same, whoever starts it.
TEST(IndicatorLauncherTest, ThreadsRunAtNormalPriorityWhoeverStartsThem)
{
    enum class Starter { DriverThread, PlainRealTime, PlainNice };
    for (const Starter starter :
         {Starter::DriverThread, Starter::PlainRealTime, Starter::PlainNice}) {
        SCOPED_TRACE(static_cast<int>(starter));
        bool raised = false;
        // Shared with the detached thread, which may still be leaving when the test goes on.
        auto seen = std::make_shared<std::promise<test::Scheduling>>();
        std::future<test::Scheduling> result = seen->get_future();
        std::thread([&] {
            raised = starter == Starter::DriverThread ? raiseCurrentThreadPriority()
                     : starter == Starter::PlainRealTime
                         ? test::raisePlainly(test::PlainRaise::RealTime)
                         : test::raisePlainly(test::PlainRaise::Nice);
            IndicatorThreads::detachedLauncher(
                [seen] { seen->set_value(test::currentThreadScheduling()); });
        }).join();
        ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
        if (raised) {
            EXPECT_EQ(result.get(), test::normalScheduling());
        }
    }
}

} // namespace
} // namespace virevur
