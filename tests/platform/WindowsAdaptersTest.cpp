// The Windows adapters that need no hardware: the clock, the driver thread's priority, the data
// paths of the process. Run under Wine.
#include "platform/IniFile.h"
#include "platform/ProcessPaths.h"
#include "platform/ThreadPriority.h"
#include "platform/windows/NamedMutexInstance.h"
#include "platform/windows/RunKeyAutostart.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsShell.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;

TEST(WindowsClockTest, ReadsTheSameClockAsTheStandardSteadyClock)
{
    WindowsClock clock;
    const auto before = std::chrono::steady_clock::now();
    const auto now = clock.now();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Never early, whether the deadline has passed, falls within the spin, or lies beyond it (and
// beyond the system's 15.6 ms tick); with no spin at all and with a spin longer than the wait.
TEST(WindowsClockTest, DeadlineWaitsNeverEndEarly)
{
    for (const auto spin : {0us, WindowsClock::kDefaultSpin, 10000us}) {
        WindowsClock clock(spin);
        for (const auto offset : {-1000us, 0us, 50us, 300us, 3000us, 20000us}) {
            for (int repeat = 0; repeat < 5; ++repeat) {
                const auto deadline = clock.now() + offset;
                clock.sleepUntil(deadline);
                ASSERT_GE(clock.now(), deadline)
                    << "spin " << spin.count() << " us, deadline in " << offset.count() << " us";
            }
        }
        const auto start = clock.now();
        clock.sleepFor(2ms);
        EXPECT_GE(clock.now() - start, 2ms) << "spin " << spin.count() << " us";
    }
}

TEST(WindowsThreadPriorityTest, OnlyTheRaisedThreadRunsHighest)
{
    std::thread driver([] {
        ASSERT_TRUE(raiseCurrentThreadPriority());
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);
        // A thread the driver starts (the blink thread, a launch) runs at normal priority.
        int started = THREAD_PRIORITY_ERROR_RETURN;
        std::thread([&started] { started = GetThreadPriority(GetCurrentThread()); }).join();
        EXPECT_EQ(started, THREAD_PRIORITY_NORMAL);
        lowerCurrentThreadToNormalPriority();
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    });
    driver.join();
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

TEST(WindowsThreadPriorityTest, LoweringNeverRaises)
{
    std::thread low([] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        lowerCurrentThreadToNormalPriority();
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
    });
    low.join();
}

TEST(WindowsPathsTest, TheProcessKnowsItsFolderAndTheUsersApplicationData)
{
    const DataPathInputs inputs = processDataPathInputs();
    wchar_t module[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
    EXPECT_EQ(inputs.programDir, std::filesystem::path(module).parent_path());
    // The installation keeps its defaults beside the program.
    EXPECT_EQ(inputs.installedDataDir, inputs.programDir);
    EXPECT_TRUE(inputs.configHome.is_absolute()) << inputs.configHome;
    EXPECT_TRUE(std::filesystem::is_directory(inputs.configHome)) << inputs.configHome;
}

TEST(WindowsPathsTest, AFolderIsWritableWhenAFileCanBeMadeThereAndNothingIsLeft)
{
    const DataPathInputs inputs = processDataPathInputs();
    test::TempDir dir;
    EXPECT_TRUE(inputs.isWritable(dir.path()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(inputs.isWritable(dir / "missing"));
}

TEST(WindowsPathsTest, APortableCopyKeepsItsFilesBesideItAndOtherwiseAppDataIsUsed)
{
    test::TempDir dir;
    DataPathInputs inputs = processDataPathInputs();
    inputs.programDir = dir.path();
    std::filesystem::create_directory(dir / "skins");
    ProgramPaths paths = decideProgramPaths(inputs);
    EXPECT_EQ(paths.layout, ProgramPaths::Layout::Portable);
    EXPECT_EQ(paths.configPath, dir / "config.ini");

    inputs.isWritable = [](const std::filesystem::path&) { return false; };
    paths = decideProgramPaths(inputs);
    EXPECT_EQ(paths.layout, ProgramPaths::Layout::PerUser);
    EXPECT_EQ(paths.configPath, inputs.configHome / "Virevur" / "config.ini");
}

TEST(WindowsPathsTest, AFirstStartCopiesTheDefaultsIntoAppData)
{
    test::TempDir program;
    test::TempDir appData;
    std::filesystem::create_directory(program / "skins");
    test::writeBytes(program / "config.ini", "[Init]\r\nCurConfig=1\r\n");
    test::writeBytes(program / "Macro.dat", "[Macros]\r\nmacroNum=0\r\n");
    std::filesystem::permissions(program / "config.ini", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
    DataPathInputs inputs;
    inputs.programDir = program.path();
    inputs.installedDataDir = program.path();
    inputs.configHome = appData.path();
    inputs.isWritable = [](const std::filesystem::path&) { return false; };
    const ProgramPaths paths = decideProgramPaths(inputs);
    ASSERT_EQ(paths.layout, ProgramPaths::Layout::PerUser);
    ASSERT_TRUE(seedUserData(paths));
    EXPECT_EQ(test::readBytes(appData / "Virevur" / "config.ini"), "[Init]\r\nCurConfig=1\r\n");
    EXPECT_EQ(test::readBytes(appData / "Virevur" / "Macro.dat"), "[Macros]\r\nmacroNum=0\r\n");
    // The user's copy is theirs to change, though the installed default is read-only.
    EXPECT_TRUE(writeProfileString(paths.configPath, "Init", "CurConfig", "2"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(appData / "Virevur"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Macro.dat", "config.ini"}));
}

// In keys of the test's own under HKEY_CURRENT_USER (of the build tree's Wine prefix).
class RunKeyAutostartTest : public ::testing::Test
{
protected:
    static constexpr const wchar_t* kTestRoot = L"Software\\VirevurTest";
    const std::wstring runKey = std::wstring(kTestRoot) + L"\\Run";
    const std::wstring approvedKey = std::wstring(kTestRoot) + L"\\StartupApproved\\Run";
    const std::filesystem::path program = L"C:\\Program Files\\Virevur 连发\\virevur.exe";
    RunKeyAutostart autostart{program, runKey, approvedKey};

    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot); }

    std::wstring runValue() const
    {
        wchar_t text[512] = {};
        DWORD size = sizeof text;
        if (RegGetValueW(HKEY_CURRENT_USER, runKey.c_str(), L"Virevur", RRF_RT_REG_SZ, nullptr,
                         text, &size) != ERROR_SUCCESS)
            return L"(none)";
        return text;
    }
    void switchOffInTaskManager() const
    {
        const BYTE off[12] = {3};
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, approvedKey.c_str(), L"Virevur", REG_BINARY,
                                  off, sizeof off),
                  ERROR_SUCCESS);
    }
};

TEST_F(RunKeyAutostartTest, OnWritesTheQuotedProgramHiddenAndOffRemovesIt)
{
    EXPECT_FALSE(autostart.enabled());
    EXPECT_TRUE(autostart.disable()) << "nothing to remove is no failure";
    ASSERT_TRUE(autostart.enable());
    EXPECT_EQ(runValue(), L"\"C:\\Program Files\\Virevur 连发\\virevur.exe\" --hidden");
    EXPECT_TRUE(autostart.enabled());
    // Again, for a program that moved: the value is replaced.
    const RunKeyAutostart moved(L"D:\\Virevur\\virevur.exe", runKey, approvedKey);
    ASSERT_TRUE(moved.enable());
    EXPECT_EQ(runValue(), L"\"D:\\Virevur\\virevur.exe\" --hidden");
    ASSERT_TRUE(autostart.disable());
    EXPECT_EQ(runValue(), L"(none)");
    EXPECT_FALSE(autostart.enabled());
    EXPECT_EQ(autostart.entryPath(), "HKEY_CURRENT_USER\\Software\\VirevurTest\\Run\\Virevur");
}

TEST_F(RunKeyAutostartTest, AnEntrySwitchedOffInTheTaskManagerIsOffUntilTurnedOnAgain)
{
    ASSERT_TRUE(autostart.enable());
    switchOffInTaskManager();
    EXPECT_FALSE(autostart.enabled());
    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(autostart.enabled());
}

TEST(WindowsShellTest, ArgumentsAreQuotedAsTheRuntimeSplitsThem)
{
    const std::vector<std::wstring> arguments = {
        L"plain", L"two words", L"", L"say \"hi\"", L"C:\\Program Files\\", L"a\\\\\"b", L"连发"};
    std::wstring commandLine = L"program.exe";
    for (const std::wstring& argument : arguments)
        commandLine += L" " + quotedArgument(argument);
    int count = 0;
    wchar_t** split = CommandLineToArgvW(commandLine.c_str(), &count);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(count, static_cast<int>(arguments.size()) + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(std::wstring(split[i + 1]), arguments[i]) << "argument " << i;
    LocalFree(split);
}

// The program really starts, with its arguments whole, and the caller does not wait for it.
TEST(WindowsShellTest, LaunchStartsTheProgramWithItsArguments)
{
    test::TempDir dir;
    const std::filesystem::path made = dir / "made by 连发";
    ASSERT_TRUE(launchProgram(L"cmd.exe", {L"/c", L"mkdir", made.wstring()}));
    for (int i = 0; i < 200 && !std::filesystem::is_directory(made); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_FALSE(launchProgram(L"no-such-program-virevur.exe", {}));
}

TEST(NamedMutexInstanceTest, OnlyTheFirstInstanceRunsUntilItEnds)
{
    const std::wstring name = L"VirevurTest-" + std::to_wstring(GetCurrentProcessId());
    {
        NamedMutexInstance first(name);
        ASSERT_TRUE(first.acquire());
        EXPECT_TRUE(first.acquire()) << "asking again changes nothing";
        NamedMutexInstance second(name);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.acquire());
        NamedMutexInstance other(name + L"-other");
        EXPECT_TRUE(other.acquire()) << "another name is another program";
    }
    // The first has ended: the next start is the first again.
    NamedMutexInstance next(name);
    EXPECT_TRUE(next.acquire());
}

} // namespace
} // namespace virevur
