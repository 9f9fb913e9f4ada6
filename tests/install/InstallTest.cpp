// The installation as a desktop sees it: `cmake --install` into a temporary DESTDIR, the files a
// desktop program puts in place, the desktop's own validators on them, and the installed
// virevurctl run with a home folder of the test's own.
#include "../RunCommand.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

using test::CommandResult;
using test::runCommand;
using test::shellQuoted;

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const fs::path& file)
{
    const std::string bytes = readBytes(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {number(16), number(20)};
}

// One installation for the whole suite.
class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<TempDir>();
        s_install =
            runCommand("DESTDIR=" + shellQuoted(s_root->path()) + " " + shellQuoted(VIREVUR_CMAKE) +
                       " --install " + shellQuoted(VIREVUR_BUILD_DIR) + " --prefix /usr");
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override { ASSERT_EQ(s_install.status, 0) << s_install.output; }

    static fs::path usr() { return s_root->path() / "usr"; }

    // The installed virevurctl with HOME and XDG_CONFIG_HOME in the test's own folder.
    CommandResult virevurctl(const std::string& arguments) const
    {
        return runCommand("HOME=" + shellQuoted(home.path()) +
                          " XDG_CONFIG_HOME=" + shellQuoted(home / "config") + " " +
                          shellQuoted(usr() / "bin/virevurctl") + " " + arguments);
    }

    static std::unique_ptr<TempDir> s_root;
    static CommandResult s_install;
    TempDir home;
};

std::unique_ptr<TempDir> InstallTest::s_root;
CommandResult InstallTest::s_install;

TEST_F(InstallTest, PutsEveryFileWhereADesktopLooksForIt)
{
    const char* executables[] = {"bin/virevur", "bin/virevurctl", "bin/virevur-demo"};
    for (const char* name : executables) {
        EXPECT_TRUE(fs::is_regular_file(usr() / name)) << name;
        EXPECT_NE(fs::status(usr() / name).permissions() & fs::perms::others_exec, fs::perms::none)
            << name;
    }
    const char* files[] = {
        "share/virevur/config.ini",
        "share/virevur/Macro.dat",
        "share/virevur/skins/skin_main.ini",
        "share/virevur/skins/skin_color.ini",
        "share/virevur/skins/skin_advance.ini",
        "share/virevur/skins/LBWarning.ini",
        "share/virevur/skins/defMacro.dat",
        "share/virevur/skins/main_mask.jpg",
        // The English variant of the default skin, beside it.
        "share/virevur/skins-en/skin_main.ini",
        "share/virevur/skins-en/main_normal.jpg",
        "share/virevur/skins-en/defMacro.dat",
        "lib/udev/rules.d/70-virevur.rules",
        "share/applications/virevur.desktop",
        "share/metainfo/io.github.virevur.virevur.metainfo.xml",
        "share/man/man1/virevur.1.gz",
        "share/man/man1/virevurctl.1.gz",
        "share/man/man1/virevur-demo.1.gz",
    };
    for (const char* name : files)
        EXPECT_TRUE(fs::is_regular_file(usr() / name)) << name;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string sizeText = std::to_string(size);
        const fs::path icon =
            usr() / "share/icons/hicolor" / (sizeText + "x" + sizeText) / "apps/virevur.png";
        EXPECT_EQ(pngSize(icon), std::make_pair(size, size)) << icon;
    }
    // Nothing the user writes sits beside the programs.
    for (const char* name : {"bin/config.ini", "bin/Macro.dat", "bin/skins"})
        EXPECT_FALSE(fs::exists(usr() / name)) << name;
    EXPECT_NE(readBytes(usr() / "share/virevur/config.ini").find("[CfgReset5]"), std::string::npos);
}

TEST_F(InstallTest, DesktopEntryAndMetadataPassTheirValidators)
{
    const fs::path entry = usr() / "share/applications/virevur.desktop";
    const fs::path metainfo = usr() / "share/metainfo/io.github.virevur.virevur.metainfo.xml";
    const CommandResult desktop = runCommand("desktop-file-validate " + shellQuoted(entry));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << "warnings count too";
    const CommandResult appstream =
        runCommand("appstreamcli validate --no-net " + shellQuoted(metainfo));
    EXPECT_EQ(appstream.status, 0) << appstream.output;

    // They name each other, the icon and this version.
    const std::string entryText = readBytes(entry);
    const std::string metadata = readBytes(metainfo);
    EXPECT_NE(entryText.find("\nIcon=virevur\n"), std::string::npos);
    EXPECT_NE(metadata.find("<launchable type=\"desktop-id\">virevur.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metadata.find("<release version=\"" VIREVUR_VERSION "\""), std::string::npos)
        << "the newest release in the metadata is this version";
}

TEST_F(InstallTest, InstalledVirevurctlSeedsTheUsersFolderFromTheInstalledDefaults)
{
    const CommandResult version = virevurctl("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "virevurctl (Virevur) " VIREVUR_VERSION "\n");

    const fs::path userDir = home / "config/virevur";
    const CommandResult paths = virevurctl("paths");
    ASSERT_EQ(paths.status, 0) << paths.output;
    auto line = [](const char* name, const fs::path& value) {
        return std::string(name) + "=" + value.string() + "\n";
    };
    EXPECT_EQ(paths.output, "layout=per-user\n" + line("appDir", userDir) +
                                line("config", userDir / "config.ini") +
                                line("macros", userDir / "Macro.dat") +
                                line("skins", usr() / "share/virevur/skins") +
                                line("defaults", usr() / "share/virevur"));
    EXPECT_EQ(readBytes(userDir / "config.ini"), readBytes(usr() / "share/virevur/config.ini"));
    EXPECT_EQ(readBytes(userDir / "Macro.dat"), readBytes(usr() / "share/virevur/Macro.dat"));

    // The user's own file survives later starts; the installed profile is read through it.
    writeBytes(userDir / "config.ini", "[Init]\r\nCurConfig=3\r\n[Config3]\r\nK1=1\r\nK2=40\r\n");
    ASSERT_EQ(virevurctl("paths").status, 0);
    const CommandResult profile = virevurctl("profile " + shellQuoted(userDir / "config.ini"));
    EXPECT_NE(profile.output.find("K2=40\n"), std::string::npos) << profile.output;
}

TEST_F(InstallTest, AutostartRoundTripWithTheInstalledTool)
{
    const fs::path entry = home / "config/autostart/virevur.desktop";
    EXPECT_EQ(virevurctl("autostart status").output, "off\n");

    const CommandResult on = virevurctl("autostart on");
    ASSERT_EQ(on.status, 0) << on.output;
    EXPECT_EQ(virevurctl("autostart status").output, "on\n");
    EXPECT_NE(readBytes(entry).find("\nExec=" + (usr() / "bin/virevur").string() + " --hidden\n"),
              std::string::npos)
        << readBytes(entry);
    const CommandResult valid = runCommand("desktop-file-validate " + shellQuoted(entry));
    EXPECT_EQ(valid.status, 0) << valid.output;

    EXPECT_EQ(virevurctl("autostart off").status, 0);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(virevurctl("autostart status").output, "off\n");

    const CommandResult bad = virevurctl("autostart maybe");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("autostart on|off|status"), std::string::npos) << bad.output;
}

// --help and --version of every executable follow the GNU conventions, and need no display.
TEST(StandardOptionsTest, EveryExecutableAnswersHelpAndVersionAndRefusesUnknownOptions)
{
    const fs::path programs[] = {VIREVUR_PROGRAM, VIREVUR_DEMO, VIREVURCTL, VIREVUR_SKINGEN};
    for (const fs::path& program : programs) {
        const std::string name = program.filename().string();
        SCOPED_TRACE(name);
        const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
        const CommandResult help = runCommand(noDisplay + shellQuoted(program) + " --help");
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_TRUE(help.output.starts_with("Usage: " + name + " ")) << help.output;
        EXPECT_NE(help.output.find("--version"), std::string::npos);

        const CommandResult version = runCommand(noDisplay + shellQuoted(program) + " --version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output, name + " (Virevur) " VIREVUR_VERSION "\n");
    }
    // An option a program does not take is a usage error that points to --help.
    for (const fs::path& program : {fs::path(VIREVUR_PROGRAM), fs::path(VIREVUR_DEMO)}) {
        const std::string name = program.filename().string();
        const CommandResult unknown =
            runCommand("QT_QPA_PLATFORM=offscreen " + shellQuoted(program) + " --bogus");
        EXPECT_EQ(unknown.status, 2) << name;
        EXPECT_NE(unknown.output.find(name + ": unrecognized option '--bogus'\nTry '" + name +
                                      " --help' for more information.\n"),
                  std::string::npos)
            << unknown.output;
    }
}

} // namespace
} // namespace virevur
