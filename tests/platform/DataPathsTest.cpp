// Where the program keeps its files: beside itself when it is a portable copy, in the user's
// folder (seeded once from the installed defaults) when it is installed.
#include "platform/DataPaths.h"
#include "platform/ProcessPaths.h"

#include "../ScopedEnv.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;
using Layout = ProgramPaths::Layout;

// An installation under root/usr and a home under root/home: the program's folder, the data
// folder with its defaults and skins, and the user's configuration folder. Tests run as root,
// who may write anywhere, so whether the program's folder counts as writable is the fixture's
// say.
class DataPathsTest : public ::testing::Test
{
protected:
    DataPathsTest()
    {
        fs::create_directories(bin());
        fs::create_directories(data() / "skins");
        writeBytes(data() / "config.ini", "[Init]\r\nCurConfig=1\r\n");
        writeBytes(data() / "Macro.dat", "[Macros]\r\nmacroNum=0\r\n");
    }

    fs::path bin() const { return root / "usr/bin"; }
    fs::path data() const { return root / "usr/share/virevur"; }
    fs::path configHome() const { return root / "home/.config"; }
    fs::path userDir() const { return configHome() / "virevur"; }

    DataPathInputs inputs() const
    {
        return {bin(), data(), configHome(), [this](const fs::path&) { return writable; }};
    }
    ProgramPaths start() const
    {
        const ProgramPaths paths = decideProgramPaths(inputs());
        EXPECT_TRUE(seedUserData(paths));
        return paths;
    }

    TempDir root;
    bool writable = false;
};

TEST_F(DataPathsTest, WritableFolderWithItsSkinsKeepsEverythingBesideTheProgram)
{
    fs::create_directories(bin() / "skins");
    writable = true;
    const ProgramPaths paths = start();
    EXPECT_EQ(paths.layout, Layout::Portable);
    EXPECT_EQ(paths.appDir, bin());
    EXPECT_EQ(paths.skinsDir, bin() / "skins");
    EXPECT_EQ(paths.configPath, bin() / "config.ini");
    EXPECT_EQ(paths.macroPath, bin() / "Macro.dat");
    EXPECT_FALSE(fs::exists(userDir())) << "a portable copy leaves the user's folder alone";
}

// The program's folder decides the layout; the defaults come from where the skins are.
TEST_F(DataPathsTest, EveryOtherFolderGivesThePerUserLayout)
{
    struct Case {
        const char* name;
        bool writable;
        bool skinsBesideProgram;
        fs::path defaults; // relative to root
        bool installerMarker = false;
    };
    const Case cases[] = {
        // An installed program as a user sees it.
        {"read-only bin", false, false, "usr/share/virevur"},
        // The same as root, who can write to bin: still no portable copy there.
        {"writable bin without skins", true, false, "usr/share/virevur"},
        // A portable copy unpacked where the user cannot write (a read-only medium).
        {"read-only portable copy", false, true, "usr/bin"},
        // A Windows installation keeps its skins beside the programs; an administrator can
        // write there, and must still find the settings every other start of theirs uses.
        {"installed copy with its skins, as an administrator", true, true, "usr/bin", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(bin() / "skins");
        if (c.skinsBesideProgram)
            fs::create_directories(bin() / "skins");
        fs::remove(bin() / kInstallerMarkerFile);
        if (c.installerMarker)
            writeBytes(bin() / kInstallerMarkerFile, "");
        writable = c.writable;
        const ProgramPaths paths = decideProgramPaths(inputs());
        EXPECT_EQ(paths.layout, Layout::PerUser);
        EXPECT_EQ(paths.appDir, userDir()) << "the file dialogs start in the user's folder";
        EXPECT_EQ(paths.configPath, userDir() / "config.ini");
        EXPECT_EQ(paths.macroPath, userDir() / "Macro.dat");
        EXPECT_EQ(paths.defaultsDir, root.path() / c.defaults);
        EXPECT_EQ(paths.skinsDir, root.path() / c.defaults / "skins");
    }
}

TEST_F(DataPathsTest, FirstStartSeedsTheUserFolderOnceAndNeverOverwritesIt)
{
    const ProgramPaths first = start();
    EXPECT_EQ(readBytes(first.configPath), readBytes(data() / "config.ini"));
    EXPECT_EQ(readBytes(first.macroPath), readBytes(data() / "Macro.dat"));

    // The user's own changes, and a new installation with other defaults.
    writeBytes(first.configPath, "[Init]\r\nCurConfig=4\r\n");
    fs::remove(first.macroPath);
    writeBytes(data() / "config.ini", "[Init]\r\nCurConfig=2\r\n");

    const ProgramPaths later = start();
    EXPECT_EQ(readBytes(later.configPath), "[Init]\r\nCurConfig=4\r\n");
    EXPECT_EQ(readBytes(later.macroPath), readBytes(data() / "Macro.dat"))
        << "a file the user lost comes back from the defaults";
    for (const auto& entry : fs::directory_iterator(userDir()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

// The seeding's last step, both ways: it gives the copy the user's name, or leaves a file that
// another start put there first untouched; the copy never ends up as a second link.
TEST_F(DataPathsTest, TheFinishedCopyTakesTheNameOnlyWhereItIsFree)
{
    using detail::RenameCall;
    for (const RenameCall call : {RenameCall::NoReplace, RenameCall::LinkThenUnlink}) {
        fs::create_directories(userDir());
        const fs::path copy = userDir() / ".config.ini.tmp";
        const fs::path target = userDir() / "config.ini";
        writeBytes(copy, "copy");
        EXPECT_TRUE(detail::moveWithoutReplacing(copy, target, call));
        EXPECT_EQ(readBytes(target), "copy");
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_EQ(fs::hard_link_count(target), 1u);

        writeBytes(copy, "second copy");
        EXPECT_TRUE(detail::moveWithoutReplacing(copy, target, call));
        EXPECT_EQ(readBytes(target), "copy");
        EXPECT_EQ(fs::hard_link_count(target), 1u);
        fs::remove_all(userDir());
    }
}

TEST_F(DataPathsTest, SeededCopiesOfReadOnlyDefaultsCanBeChanged)
{
    fs::permissions(data() / "config.ini",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProgramPaths paths = start();
    const fs::perms perms = fs::status(paths.configPath).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(DataPathsTest, MissingDefaultsSeedNothingAndAreNoFailure)
{
    fs::remove(data() / "config.ini");
    fs::remove(data() / "Macro.dat");
    const ProgramPaths paths = start();
    EXPECT_TRUE(fs::is_directory(userDir()));
    EXPECT_FALSE(fs::exists(paths.configPath));
    EXPECT_FALSE(fs::exists(paths.macroPath));
}

TEST_F(DataPathsTest, UserFolderThatCannotBeMadeIsAFailure)
{
    fs::create_directories(configHome());
    writeBytes(userDir(), "a file where the folder should be");
    EXPECT_FALSE(seedUserData(decideProgramPaths(inputs())));
}

TEST_F(DataPathsTest, TheUsersOwnSkinFolderIsPreferred)
{
    EXPECT_EQ(start().skinsDir, data() / "skins");
    fs::create_directories(userDir() / "skins");
    EXPECT_EQ(start().skinsDir, userDir() / "skins");
}

using test::ScopedEnv;

TEST(ConfigHomeTest, FollowsTheXdgVariableOnlyWhenItIsAnAbsolutePath)
{
    const ScopedEnv home("HOME", "/home/ada");
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {{"/srv/config", "/srv/config"},
                          {nullptr, "/home/ada/.config"},
                          {"", "/home/ada/.config"},
                          {"relative/config", "/home/ada/.config"}};
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(configHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(ProcessPathsTest, InstalledDataFolderIsFoundBesideTheProgramsFolder)
{
    const DataPathInputs inputs = processDataPathInputs();
    EXPECT_EQ(inputs.programDir, fs::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(inputs.installedDataDir,
              (inputs.programDir.parent_path() / "share" / "virevur").lexically_normal());
    EXPECT_TRUE(inputs.isWritable(fs::temp_directory_path()));
}

} // namespace
} // namespace virevur
