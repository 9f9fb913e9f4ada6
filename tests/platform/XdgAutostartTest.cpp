// The user's autostart entry: written, read back and removed in a temporary configuration folder,
// and checked by the desktop's own validator.
#include "platform/linux/XdgAutostart.h"

#include "../RunCommand.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// desktop-file-validate accepts the file (it prints nothing and exits 0 when all is well).
void expectValidDesktopEntry(const fs::path& file)
{
    const test::CommandResult result =
        test::runCommand("desktop-file-validate " + test::shellQuoted(file));
    EXPECT_EQ(result.status, 0) << result.output << readBytes(file);
    EXPECT_EQ(result.output, "");
}

TEST(XdgAutostartTest, OnStatusOffRoundTrip)
{
    TempDir home;
    const XdgAutostart autostart(home / ".config", "/usr/bin/virevur");
    EXPECT_EQ(autostart.entryPath(), home / ".config/autostart/virevur.desktop");
    EXPECT_FALSE(autostart.enabled());
    EXPECT_TRUE(autostart.disable()) << "nothing to remove is no failure";

    ASSERT_TRUE(autostart.enable());
    EXPECT_TRUE(autostart.enabled());
    const std::string entry = readBytes(autostart.entryPath());
    EXPECT_NE(entry.find("\nExec=/usr/bin/virevur --hidden\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTryExec=/usr/bin/virevur\n"), std::string::npos) << entry;
    expectValidDesktopEntry(autostart.entryPath());
    ASSERT_TRUE(autostart.enable()) << "writing it again replaces it";
    EXPECT_EQ(readBytes(autostart.entryPath()), entry);

    ASSERT_TRUE(autostart.disable());
    EXPECT_FALSE(autostart.enabled());
    EXPECT_FALSE(fs::exists(autostart.entryPath()));
    EXPECT_TRUE(fs::is_empty(autostart.entryPath().parent_path())) << "no temporary file left";
}

// Turned off in the desktop's own settings, the entry stays but is not run.
TEST(XdgAutostartTest, EntryTheDesktopWouldSkipIsOff)
{
    TempDir home;
    const XdgAutostart autostart(home.path(), "/usr/bin/virevur");
    ASSERT_TRUE(autostart.enable());
    const std::string entry = readBytes(autostart.entryPath());
    const std::string skipped[] = {entry + "Hidden=true\n",
                                   entry.substr(0, entry.find("X-GNOME-Autostart-enabled=")) +
                                       "X-GNOME-Autostart-enabled=false\n"};
    for (const std::string& text : skipped) {
        writeBytes(autostart.entryPath(), text);
        EXPECT_FALSE(autostart.enabled()) << text;
    }
}

// A program path with characters the Exec key reserves is quoted and escaped so that the
// desktop runs exactly that file.
TEST(XdgAutostartTest, ProgramPathsAreQuotedForTheExecKey)
{
    struct Case {
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/My Tools/virevur", R"(Exec="/opt/My Tools/virevur" --hidden)"},
        {R"(/opt/a"b$c/virevur)", R"(Exec="/opt/a\\"b\\$c/virevur" --hidden)"},
        {R"(/opt/back\slash/virevur)", R"(Exec="/opt/back\\\\slash/virevur" --hidden)"},
        {"/opt/100%/virevur", "Exec=/opt/100%%/virevur --hidden"},
    };
    TempDir home;
    for (const Case& c : cases) {
        const XdgAutostart autostart(home.path(), c.program);
        ASSERT_TRUE(autostart.enable()) << c.program;
        const std::string entry = readBytes(autostart.entryPath());
        EXPECT_NE(entry.find(std::string("\n") + c.exec + "\n"), std::string::npos) << entry;
        expectValidDesktopEntry(autostart.entryPath());
    }
    EXPECT_FALSE(XdgAutostart::entryText("/opt/line\nbreak/virevur"));
}

TEST(XdgAutostartTest, FolderThatCannotBeWrittenIsAFailure)
{
    TempDir home;
    writeBytes(home / "autostart", "a file where the folder should be");
    EXPECT_FALSE(XdgAutostart(home.path(), "/usr/bin/virevur").enable());
}

} // namespace
} // namespace virevur
