#include "platform/ThreadPriority.h"
#include "tests/SchedulingProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

extern char** environ;

namespace virevur
{
namespace
{

using test::currentThreadScheduling;
using test::normalScheduling;
using test::PlainRaise;
using test::Scheduling;

// How a program started from the calling thread is scheduled, as it reads itself in /proc.
std::optional<Scheduling> spawnedProgramScheduling()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char cat[] = "cat";
    char stat[] = "/proc/self/stat";
    char* argv[] = {cat, stat, nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (error != 0)
        return std::nullopt;
    ::waitpid(pid, nullptr, 0);
    return test::schedulingFromStat(text);
}

// Not raised: the default policy, and no nice value below the process's own (nor below 0).
void expectNotRaised(const std::optional<Scheduling>& seen, const char* what)
{
    ASSERT_TRUE(seen.has_value()) << what;
    EXPECT_EQ(seen->policy, SCHED_OTHER) << what;
    EXPECT_GE(seen->nice, std::min(0, normalScheduling().nice)) << what;
}

TEST(ThreadPriorityTest, ThreadsAndProgramsStartedFromTheRaisedThreadRunAtNormalPriority)
{
    bool raised = false;
    Scheduling self, thread;
    std::optional<Scheduling> program;
    std::thread([&] {
        raised = raiseCurrentThreadPriority();
        self = currentThreadScheduling();
        std::thread([&] { thread = currentThreadScheduling(); }).join();
        program = spawnedProgramScheduling();
    }).join();
    if (!raised)
        GTEST_SKIP() << "this system grants neither a real-time policy nor a negative nice value";
    EXPECT_TRUE(self.policy == SCHED_RR || self.nice < normalScheduling().nice) << self;
    expectNotRaised(thread, "thread");
    expectNotRaised(program, "program");
}

// The driver thread runs real-time at a moderate level, below the kernel's interrupt threads (50):
// a macro's spin-waits must never hold off the USB interrupt thread that brings the mouse's
// reports. Its sleeps ask for the finest timer precision.
TEST(ThreadPriorityTest, RaisedThreadRunsRealTimeBelowTheInterruptThreadsWithFineTimerSlack)
{
    bool raised = false;
    int policy = -1;
    sched_param param{};
    int slack = 0;
    bool levelGrantable = false;
    std::thread([&] {
        raised = raiseCurrentThreadPriority();
        policy = ::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
        ::sched_getparam(0, &param);
        slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        sched_param level{};
        level.sched_priority = kDriverRealTimePriority;
        levelGrantable = ::sched_setscheduler(0, SCHED_RR, &level) == 0;
    }).join();
    // 1 ns as asked; kernels that give real-time threads no slack at all report 0.
    EXPECT_LE(slack, 1);
    if (!raised || policy != SCHED_RR)
        GTEST_SKIP() << "this system grants no real-time policy";
    EXPECT_GE(param.sched_priority, 1);
    EXPECT_LE(param.sched_priority, kDriverRealTimePriority);
    EXPECT_LE(kDriverRealTimePriority, 20);
    // Where the system grants the driver's level, the thread has exactly that level.
    if (levelGrantable) {
        EXPECT_EQ(param.sched_priority, kDriverRealTimePriority);
    }
}

struct LowerCase {
    const char* name;
    PlainRaise raise;
    int nice;         // for PlainRaise::Nice: the value the thread takes first
    bool staysAsItIs; // a thread below normal priority is not raised to it
};

void PrintTo(const LowerCase& c, std::ostream* os)
{
    *os << c.name;
}

class LowerToNormalTest : public ::testing::TestWithParam<LowerCase>
{
};

TEST_P(LowerToNormalTest, LowersToTheProcessesPolicyAndNiceValue)
{
    const LowerCase c = GetParam();
    bool raised = false;
    Scheduling before, after;
    std::thread([&] {
        raised = c.raise == PlainRaise::RealTime
                     ? test::raisePlainly(c.raise)
                     : ::setpriority(PRIO_PROCESS, test::currentThreadId(), c.nice) == 0;
        before = currentThreadScheduling();
        lowerCurrentThreadToNormalPriority();
        after = currentThreadScheduling();
    }).join();
    if (!raised)
        GTEST_SKIP() << "the system refuses this priority";
    EXPECT_EQ(after, c.staysAsItIs ? before : normalScheduling()) << "before: " << before;
}

INSTANTIATE_TEST_SUITE_P(Raises, LowerToNormalTest,
                         ::testing::Values(LowerCase{"RealTime", PlainRaise::RealTime, 0, false},
                                           LowerCase{"NegativeNice", PlainRaise::Nice, -5, false},
                                           LowerCase{"PositiveNice", PlainRaise::Nice, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadPriorityTest, LoweringRestoresTheTimerSlackTheRaisedThreadHadBefore)
{
    int original = 0, lowered = 0;
    std::thread([&] {
        original = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        raiseCurrentThreadPriority();
        std::thread([&] {
            lowerCurrentThreadToNormalPriority();
            lowered = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        }).join();
    }).join();
    EXPECT_EQ(lowered, original);
}

} // namespace
} // namespace virevur
