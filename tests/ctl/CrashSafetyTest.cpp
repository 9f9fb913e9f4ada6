// `virevurctl profile set` killed at random moments: the store is always one of the states that
// were written, whole, and killed writers never leave a pile of temporary files beside it.
#include "platform/IniFile.h"
#include "profiles/ProfileStore.h"
#include "tests/ctl/CtlTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::writeBytes;

constexpr int kRuns = 200;

const char* const kStore = "[Init]\r\nCurConfig=1\r\n"
                           "[Config1]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=17\r\nK5=18\r\nK6=5\r\nK7=4\r\n"
                           "DPI_LEVEL=0\r\nWHEEL_STATUS=0\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\n"
                           "DPI_SET2=2\r\nDPI_SET_EN2=1\r\nDPI_SET3=4\r\nDPI_SET_EN3=1\r\n"
                           "DPI_SET4=0\r\nDPI_SET_EN4=1\r\nLED_STATUS=0\r\n"
                           "[Other]\r\nkeep=me\r\n";

// Starts the tool; returns its process.
pid_t start(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string tool = VIREVURCTL_PATH;
    argv.push_back(tool.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Quiet, and no display: the verb must not need one.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int temporaryFiles(const std::filesystem::path& dir)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        count += IniDocument::temporaryWriter(entry.path().filename().string(), "config.ini")
                     .has_value();
    return count;
}

TEST(CrashSafetyTest, KilledWritersLeaveAWholeStoreAndNoPileOfTemporaryFiles)
{
    test::TempDir dir;
    const auto store = dir / "config.ini";
    writeBytes(store, kStore);

    // Each run sets the same three keys, so the file it writes does not depend on which earlier
    // runs got through: the states that may be found are the first one and those of the runs.
    std::mt19937 random(20261216);
    const int codes[] = {2, 3, 4, 5, 6, 11, 17, 26, 31, 40, 41};
    std::vector<std::vector<std::string>> runs;
    std::set<std::string> states{kStore};
    SimulatedMouse unused;
    const ctl::Services services = test::servicesIn(dir.path(), unused);
    for (int i = 0; i < kRuns; ++i) {
        const std::vector<std::string> arguments{
            "profile",
            "set",
            store.string(),
            "1",
            "K2=" + std::to_string(codes[random() % std::size(codes)]),
            "DPI_SET1=" + std::to_string(random() % 5),
            "LED_STATUS=" + std::to_string(random() % 4)};
        runs.push_back(arguments);
        const auto scratch = dir / "scratch.ini";
        writeBytes(scratch, kStore);
        std::vector<std::string> onScratch = arguments;
        onScratch[2] = scratch.string();
        ASSERT_EQ(test::runVerb(onScratch, services).status, 0);
        states.insert(readBytes(scratch));
        std::filesystem::remove(scratch);
    }

    // How long a whole run takes here, so that the kills spread over all of it.
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(start(runs.front()), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - begin);

    int killed = 0, leftovers = 0;
    std::uniform_int_distribution<long> moment(0, runTime.count() * 5 / 4);
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = start(runs[static_cast<std::size_t>(i)]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status);

        const std::string now = readBytes(store);
        ASSERT_TRUE(states.contains(now)) << "run " << i << " left:\n" << now;
        const ProfileSettings loaded =
            ProfileStore::readProfileSection(IniDocument::parse(now), "Config1");
        EXPECT_EQ(loaded.K1, 1) << "run " << i;
        const int temporaries = temporaryFiles(dir.path());
        leftovers += temporaries;
        ASSERT_LE(temporaries, 1) << "run " << i << ": the stale files of earlier runs stay";
    }
    std::cout << "[ figures ] " << killed << " of " << kRuns << " runs killed, " << leftovers
              << " left a temporary file; a run takes " << runTime.count() << " us\n";

    // A run that ends clears what the last killed one left.
    ::waitpid(start(runs.back()), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(temporaryFiles(dir.path()), 0);
    std::vector<std::string> lastOnScratch = runs.back();
    writeBytes(dir / "scratch.ini", kStore);
    lastOnScratch[2] = (dir / "scratch.ini").string();
    test::runVerb(lastOnScratch, services);
    EXPECT_EQ(readBytes(store), readBytes(dir / "scratch.ini"));
}

} // namespace
} // namespace virevur
