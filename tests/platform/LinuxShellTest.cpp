#include "platform/linux/LinuxShell.h"
#include "platform/ThreadPriority.h"
#include "tests/SchedulingProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of stand-in programs; each appends its name and arguments to log.txt and exits with
// the status it was given.
class LinuxShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("virevur-shell-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void program(const std::string& name, int status = 0)
    {
        const fs::path path = dir / name;
        std::ofstream(path) << "#!/bin/sh\necho \"" << name << " $*\" >> '"
                            << (dir / "log.txt").string() << "'\nexit " << status << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(dir / "log.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path dir;
};

TEST_F(LinuxShellTest, StartsTheFirstInstalledProgramOfEachList)
{
    program("xcalc");
    program("qalculate-gtk");
    program("konsole");
    program("xterm");
    program("xdg-open");
    LinuxShell shell(dir.string() + ":" + (dir / "missing").string());
    shell.startCalculator();
    shell.waitUntilIdle();
    shell.startCommandPrompt();
    shell.waitUntilIdle();
    shell.openComputerFolder();
    shell.waitUntilIdle();
    EXPECT_EQ(log(), (std::vector<std::string>{"xcalc ", "konsole ", "xdg-open /"}));
}

TEST_F(LinuxShellTest, LockFallsBackWhenTheSessionLockFails)
{
    program("xdg-screensaver");
    LinuxShell withoutLoginctl(dir.string());
    withoutLoginctl.lockWorkstation();
    withoutLoginctl.waitUntilIdle();
    program("loginctl", 1);
    withoutLoginctl.lockWorkstation();
    withoutLoginctl.waitUntilIdle();
    EXPECT_EQ(log(), (std::vector<std::string>{"xdg-screensaver lock", "loginctl lock-session",
                                               "xdg-screensaver lock"}));

    fs::remove(dir / "log.txt");
    program("loginctl", 0);
    withoutLoginctl.lockWorkstation();
    withoutLoginctl.waitUntilIdle();
    EXPECT_EQ(log(), (std::vector<std::string>{"loginctl lock-session"}));
}

TEST_F(LinuxShellTest, StartedProgramsGetOnlyTheStandardStreams)
{
    const fs::path path = dir / "xterm";
    std::ofstream(path) << "#!/bin/sh\nls /proc/self/fd > '" << (dir / "fds.txt").string() << "'\n";
    fs::permissions(path, fs::perms::owner_all);
    // A descriptor without close-on-exec, at a number no fresh descriptor would get.
    const int opened = ::open((dir / "log.txt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(opened, 0);
    const int inherited = ::dup2(opened, 57);
    ::close(opened);
    ASSERT_EQ(inherited, 57);
    LinuxShell shell(dir.string());
    shell.startCommandPrompt();
    shell.waitUntilIdle();
    ::close(inherited);
    std::ifstream fds(dir / "fds.txt");
    std::vector<std::string> open;
    for (std::string fd; fds >> fd;)
        open.push_back(fd);
    // 0, 1, 2 and the descriptor ls opens to read the folder.
    EXPECT_LE(open.size(), 4u);
    EXPECT_EQ(std::count(open.begin(), open.end(), std::to_string(inherited)), 0);
}

TEST_F(LinuxShellTest, NothingInstalledIsIgnoredAndNoChildIsLeft)
{
    LinuxShell shell(dir.string());
    shell.startCalculator();
    shell.lockWorkstation();
    program("xterm");
    shell.startCommandPrompt();
    shell.waitUntilIdle();
    EXPECT_EQ(log(), std::vector<std::string>{"xterm "});
    // Every child has been reaped: there is nothing left to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// Programs started from a button run at normal priority, however raised the thread that asked
// for them: the driver thread's priority must not reach a terminal and what runs in it.
enum class Starter { DriverThread, PlainRealTime, PlainNice };

class LinuxShellPriorityTest : public LinuxShellTest, public ::testing::WithParamInterface<Starter>
{
};

TEST_P(LinuxShellPriorityTest, StartedProgramsRunAtNormalPriority)
{
    const fs::path path = dir / "xterm";
    std::ofstream(path) << "#!/bin/sh\ncat /proc/$$/stat > '" << (dir / "stat.txt").string()
                        << "'\n";
    fs::permissions(path, fs::perms::owner_all);
    LinuxShell shell(dir.string());
    bool raised = false;
    std::thread([&] {
        switch (GetParam()) {
        case Starter::DriverThread:
            raised = raiseCurrentThreadPriority();
            break;
        case Starter::PlainRealTime:
            raised = test::raisePlainly(test::PlainRaise::RealTime);
            break;
        case Starter::PlainNice:
            raised = test::raisePlainly(test::PlainRaise::Nice);
            break;
        }
        shell.startCommandPrompt();
        shell.waitUntilIdle();
    }).join();
    if (!raised)
        GTEST_SKIP() << "the system refuses this priority";
    std::ifstream in(dir / "stat.txt");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(test::schedulingFromStat(stat), test::normalScheduling()) << stat;
}

std::string starterName(const ::testing::TestParamInfo<Starter>& info)
{
    static const char* const names[] = {"DriverThread", "PlainRealTime", "PlainNice"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Starters, LinuxShellPriorityTest,
                         ::testing::Values(Starter::DriverThread, Starter::PlainRealTime,
                                           Starter::PlainNice),
                         starterName);

} // namespace
} // namespace virevur
