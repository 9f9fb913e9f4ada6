// `virevurctl profile set` killed at random moments: the store is always one of the states that
// were written, whole, and killed writers never leave a pile of temporary files beside it. The
// same for the saves that rewrite the file in place (a folder the user cannot write, a file with a
// second link), where the load after the kill must give one of those states; and for the first
// start's seeding of the user's files.
#include "platform/DataPaths.h"
#include "platform/IniFile.h"
#include "profiles/ProfileStore.h"
#include "tests/ScopedEnv.h"
#include "tests/ctl/CtlTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::writeBytes;
namespace fs = std::filesystem;

constexpr int kRuns = 200;
constexpr int kInPlaceRuns = 300;
constexpr uid_t kNobody = 65534;

const char* const kStore = "[Init]\r\nCurConfig=1\r\n"
                           "[Config1]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=17\r\nK5=18\r\nK6=5\r\nK7=4\r\n"
                           "DPI_LEVEL=0\r\nWHEEL_STATUS=0\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\n"
                           "DPI_SET2=2\r\nDPI_SET_EN2=1\r\nDPI_SET3=4\r\nDPI_SET_EN3=1\r\n"
                           "DPI_SET4=0\r\nDPI_SET_EN4=1\r\nLED_STATUS=0\r\n"
                           "[Other]\r\nkeep=me\r\n";

// Becomes the given user in a child process; false when that is refused.
bool becomeUser(std::optional<uid_t> user)
{
    if (!user)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(*user) == 0 && ::setuid(*user) == 0;
}

// The tool as the given user can start it. The build tree may lie in a folder closed to other
// users (a checkout in a private temporary folder), so another user runs a copy kept in a folder
// open to all.
std::string toolFor(std::optional<uid_t> user)
{
    if (!user)
        return VIREVURCTL_PATH;
    static const test::TempDir folder;
    static const std::string copy = [] {
        const fs::path path = folder.path() / "virevurctl";
        fs::copy_file(VIREVURCTL_PATH, path, fs::copy_options::overwrite_existing);
        fs::permissions(folder.path(), fs::perms(0755));
        fs::permissions(path, fs::perms(0755));
        return path.string();
    }();
    return copy;
}

// Starts the tool, as the given user when one is given; returns its process.
pid_t start(const std::vector<std::string>& arguments, std::optional<uid_t> user = std::nullopt)
{
    std::vector<char*> argv;
    std::string tool = toolFor(user);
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
        if (!becomeUser(user))
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// What a process wrote to a pipe until it closed it.
std::string drain(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

struct Load {
    std::string bytes; // the document as the load gave it
    std::string said;  // standard error
    bool ok = false;
};

// Loads the store in a child process as the given user (whose state folder holds the recovery
// copies), as the program, the demo and virevurctl load it.
Load loadAs(const fs::path& store, std::optional<uid_t> user)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::close(err[0]);
        ::dup2(err[1], STDERR_FILENO);
        if (!becomeUser(user))
            ::_exit(126);
        const std::string bytes = IniDocument::load(store).serialize();
        const bool written =
            ::write(out[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    ::close(err[1]);
    Load load;
    load.bytes = drain(out[0]);
    load.said = drain(err[0]);
    int status = 0;
    load.ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return load;
}

int temporaryFiles(const fs::path& dir, const std::string& fileName)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        count +=
            IniDocument::temporaryWriter(entry.path().filename().string(), fileName).has_value();
    return count;
}

// Recovery copies in the state folder, and what else is there (temporary files of copies).
int recoveryCopies(const fs::path& folder, bool copies = true)
{
    std::error_code error;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder, error))
        count += (entry.path().extension() == ".recovery") == copies;
    return count;
}

// Runs of `profile set` on one store, each setting the same three keys, so that the file a run
// writes does not depend on which earlier runs got through: the states that may be found are the
// first one and those of the runs.
struct Runs {
    std::vector<std::vector<std::string>> arguments;
    std::set<std::string> states{kStore};
};

Runs prepareRuns(const fs::path& store, int count, std::mt19937& random)
{
    const int codes[] = {2, 3, 4, 5, 6, 11, 17, 26, 31, 40, 41};
    Runs runs;
    test::TempDir scratchDir;
    SimulatedMouse unused;
    const ctl::Services services = test::servicesIn(scratchDir.path(), unused);
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> arguments{
            "profile",
            "set",
            store.string(),
            "1",
            "K2=" + std::to_string(codes[random() % std::size(codes)]),
            "DPI_SET1=" + std::to_string(random() % 5),
            "LED_STATUS=" + std::to_string(random() % 4)};
        runs.arguments.push_back(arguments);
        const auto scratch = scratchDir / "scratch.ini";
        writeBytes(scratch, kStore);
        std::vector<std::string> onScratch = arguments;
        onScratch[2] = scratch.string();
        EXPECT_EQ(test::runVerb(onScratch, services).status, 0);
        runs.states.insert(readBytes(scratch));
    }
    return runs;
}

// How long a whole run takes here, so that the kills spread over all of it.
std::chrono::microseconds timeOfARun(const std::vector<std::string>& arguments,
                                     std::optional<uid_t> user = std::nullopt)
{
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(start(arguments, user), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 begin);
}

TEST(CrashSafetyTest, KilledWritersLeaveAWholeStoreAndNoPileOfTemporaryFiles)
{
    test::TempDir dir;
    const auto store = dir / "config.ini";
    writeBytes(store, kStore);

    std::mt19937 random(20261216);
    const Runs runs = prepareRuns(store, kRuns, random);
    const auto runTime = timeOfARun(runs.arguments.front());

    int killed = 0, leftovers = 0, status = 0;
    std::uniform_int_distribution<long> moment(0, runTime.count() * 5 / 4);
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = start(runs.arguments[static_cast<std::size_t>(i)]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status);

        const std::string now = readBytes(store);
        ASSERT_TRUE(runs.states.contains(now)) << "run " << i << " left:\n" << now;
        const ProfileSettings loaded =
            ProfileStore::readProfileSection(IniDocument::parse(now), "Config1");
        EXPECT_EQ(loaded.K1, 1) << "run " << i;
        const int temporaries = temporaryFiles(dir.path(), "config.ini");
        leftovers += temporaries;
        ASSERT_LE(temporaries, 1) << "run " << i << ": the stale files of earlier runs stay";
    }
    std::cout << "[ figures ] " << killed << " of " << kRuns << " runs killed, " << leftovers
              << " left a temporary file; a run takes " << runTime.count() << " us\n";

    // A run that ends clears what the last killed one left.
    ::waitpid(start(runs.arguments.back()), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(temporaryFiles(dir.path(), "config.ini"), 0);
    SimulatedMouse unused;
    std::vector<std::string> lastOnScratch = runs.arguments.back();
    writeBytes(dir / "scratch.ini", kStore);
    lastOnScratch[2] = (dir / "scratch.ini").string();
    test::runVerb(lastOnScratch, test::servicesIn(dir.path(), unused));
    EXPECT_EQ(readBytes(store), readBytes(dir / "scratch.ini"));
}

// The two cases that rewrite the store where it stands.
enum class InPlaceCase { FolderNotWritable, HardLinked };

const char* nameOf(InPlaceCase c)
{
    return c == InPlaceCase::HardLinked ? "HardLinked" : "FolderNotWritable";
}

void PrintTo(InPlaceCase c, std::ostream* os)
{
    *os << nameOf(c);
}

class InPlaceCrashSafetyTest : public ::testing::TestWithParam<InPlaceCase>
{
protected:
    void SetUp() override
    {
        writeBytes(store, kStore);
        ::chmod(store.c_str(), 0664);
        if (GetParam() == InPlaceCase::HardLinked) {
            fs::create_hard_link(store, link);
            return;
        }
        if (::geteuid() == 0) {
            // The folder belongs to root and is closed to others; the writer is the user nobody,
            // who owns the file and its own state folder.
            user = kNobody;
            ASSERT_EQ(::chown(store.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(stateHome.path().c_str(), kNobody, kNobody), 0);
        } else {
            ::chmod(dir.path().c_str(), 0555);
        }
    }
    void TearDown() override { ::chmod(dir.path().c_str(), 0755); }

    // The file is still the one it was: its links, owner and mode kept.
    void expectTheSameFile(int run) const
    {
        struct stat info {
        };
        ASSERT_EQ(::stat(store.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0664u) << "run " << run;
        if (GetParam() == InPlaceCase::HardLinked) {
            EXPECT_EQ(info.st_nlink, 2u) << "run " << run;
            EXPECT_EQ(readBytes(link), readBytes(store)) << "run " << run;
        } else {
            EXPECT_EQ(info.st_uid, user.value_or(::geteuid())) << "run " << run;
        }
    }

    test::TempDir dir;
    test::TempDir stateHome;
    test::ScopedEnv stateEnv{"XDG_STATE_HOME", stateHome.path().c_str()};
    fs::path store = dir / "config.ini";
    fs::path link = dir / "config-link.ini";
    std::optional<uid_t> user;
};

TEST_P(InPlaceCrashSafetyTest, EveryLoadAfterAKillGivesTheOldOrTheNewProfile)
{
    std::mt19937 random(GetParam() == InPlaceCase::HardLinked ? 20261217 : 20261218);
    const Runs runs = prepareRuns(store, kInPlaceRuns, random);
    const auto runTime = timeOfARun(runs.arguments.front(), user);
    ASSERT_TRUE(runs.states.contains(readBytes(store)));
    ASSERT_EQ(recoveryCopies(stateHome / "virevur"), 0);

    int killed = 0, finished = 0, status = 0;
    std::uniform_int_distribution<long> moment(0, runTime.count() * 5 / 4);
    for (int i = 0; i < kInPlaceRuns; ++i) {
        const pid_t pid = start(runs.arguments[static_cast<std::size_t>(i)], user);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status);

        const Load load = loadAs(store, user);
        ASSERT_TRUE(load.ok) << "run " << i;
        ASSERT_TRUE(runs.states.contains(load.bytes)) << "run " << i << " loaded:\n" << load.bytes;
        EXPECT_EQ(ProfileStore::readProfileSection(IniDocument::parse(load.bytes), "Config1").K1,
                  1);
        // The load finished what the writer began: the file is whole again, the copy gone.
        ASSERT_EQ(readBytes(store), load.bytes) << "run " << i;
        ASSERT_EQ(recoveryCopies(stateHome / "virevur"), 0) << "run " << i;
        ASSERT_LE(recoveryCopies(stateHome / "virevur", false), 1)
            << "run " << i << ": the temporary copies of earlier runs stay";
        expectTheSameFile(i);
        finished += load.said.find("finished from its recovery copy") != std::string::npos;
    }
    std::cout << "[ figures ] " << killed << " of " << kInPlaceRuns << " runs killed, " << finished
              << " loads finished a save from its copy; a run takes " << runTime.count() << " us\n";

    // A run that ends writes the bytes of a save by rename, and leaves nothing behind.
    ::waitpid(start(runs.arguments.back(), user), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    test::TempDir scratchDir;
    writeBytes(scratchDir / "scratch.ini", kStore);
    std::vector<std::string> lastOnScratch = runs.arguments.back();
    lastOnScratch[2] = (scratchDir / "scratch.ini").string();
    SimulatedMouse unused;
    test::runVerb(lastOnScratch, test::servicesIn(scratchDir.path(), unused));
    EXPECT_EQ(readBytes(store), readBytes(scratchDir / "scratch.ini"));
    expectTheSameFile(kInPlaceRuns);
    EXPECT_EQ(recoveryCopies(stateHome / "virevur"), 0);
    EXPECT_EQ(recoveryCopies(stateHome / "virevur", false), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceCrashSafetyTest,
                         ::testing::Values(InPlaceCase::FolderNotWritable, InPlaceCase::HardLinked),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// A first start killed while it copies the defaults leaves the user's file missing (the next
// start copies it) or whole with a single name, and nothing that the next start does not clear.
TEST(SeedingCrashSafetyTest, KilledFirstStartsLeaveNoSecondLinkAndNoStrayFile)
{
    test::TempDir defaults, home;
    const std::string config = kStore;
    const std::string macros = "[Macros]\r\nmacroNum=0\r\n";
    writeBytes(defaults / "config.ini", config);
    writeBytes(defaults / "Macro.dat", macros);
    ProgramPaths paths;
    paths.layout = ProgramPaths::Layout::PerUser;
    paths.appDir = home / "virevur";
    paths.configPath = paths.appDir / "config.ini";
    paths.macroPath = paths.appDir / "Macro.dat";
    paths.defaultsDir = defaults.path();
    const auto seed = [&] {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(seedUserData(paths) ? 0 : 1);
        return pid;
    };
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(seed(), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - begin);

    std::mt19937 random(20261219);
    std::uniform_int_distribution<long> moment(0, runTime.count() * 5 / 4);
    int killed = 0, missing = 0;
    for (int i = 0; i < kInPlaceRuns; ++i) {
        fs::remove_all(paths.appDir);
        const pid_t pid = seed();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killed += WIFSIGNALED(status);

        std::error_code error;
        for (const auto& entry : fs::directory_iterator(paths.appDir, error)) {
            const std::string name = entry.path().filename().string();
            if (name == "config.ini" || name == "Macro.dat") {
                ASSERT_EQ(readBytes(entry.path()), name == "config.ini" ? config : macros)
                    << "run " << i;
                ASSERT_EQ(fs::hard_link_count(entry.path()), 1u) << "run " << i << ": " << name;
            } else {
                ASSERT_TRUE(IniDocument::temporaryWriter(name, "config.ini") ||
                            IniDocument::temporaryWriter(name, "Macro.dat"))
                    << "run " << i << " left " << name;
            }
        }
        missing += !fs::exists(paths.configPath) || !fs::exists(paths.macroPath);

        // The next start completes the seeding and clears what the killed one left.
        ::waitpid(seed(), &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(readBytes(paths.configPath), config);
        ASSERT_EQ(readBytes(paths.macroPath), macros);
        ASSERT_EQ(std::distance(fs::directory_iterator(paths.appDir), {}), 2) << "run " << i;
    }
    std::cout << "[ figures ] " << killed << " of " << kInPlaceRuns << " first starts killed, "
              << missing << " before both files were in place; seeding takes " << runTime.count()
              << " us\n";
}

} // namespace
} // namespace virevur
