#include "platform/linux/LinuxShell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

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

} // namespace
} // namespace virevur
