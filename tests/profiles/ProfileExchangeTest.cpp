#include "profiles/ProfileExchange.h"

#include "../TempDir.h"
#include "ProfileFixtures.h"
#include "platform/IniFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using test::factoryProfile;
using test::readBytes;
using test::TempDir;
using test::withButtons;
using test::writeBytes;

class ProfileExchangeTest : public ::testing::Test
{
protected:
    ProfileExchangeTest()
    {
        model.workingSettings = withButtons(factoryProfile(), {2, 41, 1, 31, 40, 6, 17});
        model.workingSettings.LED_STATUS = 2;
    }

    TempDir dir;
    SettingsModel model;
    ProfileStore store{model, dir / "config.ini"};
    ScriptedFileDialogs dialogs;
    RecordingWindowPort window;
    ProfileExchange exchange{store, dialogs, window, dir.path()};
};

TEST_F(ProfileExchangeTest, DialogsAskForIniFilesInTheProgramFolder)
{
    exchange.exportProfile();
    exchange.importProfile();
    ASSERT_EQ(dialogs.requests().size(), 2u);
    const FileDialogRequest& save = dialogs.requests()[0];
    EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(save.defaultExtension, "ini");
    EXPECT_TRUE(save.overwritePrompt);
    const FileDialogRequest& open = dialogs.requests()[1];
    EXPECT_EQ(open.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(open.defaultExtension, "");
    for (const FileDialogRequest& request : dialogs.requests()) {
        EXPECT_EQ(request.filter, "All Files(*.ini)|*.ini||");
        EXPECT_EQ(parseFileFilter(request.filter),
                  (std::vector<FileFilterEntry>{{"All Files(*.ini)", "*.ini"}}));
        EXPECT_EQ(request.startFolder, dir.path());
    }
}

TEST_F(ProfileExchangeTest, ExportThenImportIntoAnotherProfile)
{
    const ProfileSettings exported = model.workingSettings;
    dialogs.answer(dir / "mine.ini");
    EXPECT_TRUE(exchange.exportProfile());
    EXPECT_EQ(readProfileString(dir / "mine.ini", "Config7", "K4", 5), "31");

    model.workingSettings = factoryProfile();
    dialogs.answer(dir / "mine.ini");
    EXPECT_TRUE(exchange.importProfile());
    EXPECT_EQ(model.workingSettings, exported);
    EXPECT_TRUE(window.messages().empty());
}

// Cancel, a target that cannot be written and a file without a profile change no setting and no
// file; the two failures say so.
TEST_F(ProfileExchangeTest, CancelAndFailuresChangeNothing)
{
    const ProfileSettings before = model.workingSettings;
    const auto other = dir / "other.ini";
    const std::string otherBytes = "[Config2]\r\nK1=5\r\n";
    writeBytes(other, otherBytes);

    const struct {
        const char* what;
        bool exportIt;
        std::optional<std::filesystem::path> choice;
        std::vector<std::string> messages;
    } cases[] = {
        {"export cancelled", true, std::nullopt, {}},
        {"import cancelled", false, std::nullopt, {}},
        {"export to a missing folder", true, dir / "no/such/out.ini", {"无法写入文件"}},
        {"export to a folder", true, dir.path(), {"无法写入文件"}},
        {"import without Config7", false, other, {"文件中没有配置"}},
        {"import of a missing file", false, dir / "gone.ini", {"文件中没有配置"}},
    };
    for (const auto& c : cases) {
        RecordingWindowPort messages;
        ProfileExchange exchange{store, dialogs, messages, dir.path()};
        dialogs.answer(c.choice);
        EXPECT_FALSE(c.exportIt ? exchange.exportProfile() : exchange.importProfile()) << c.what;
        EXPECT_EQ(messages.messages(), c.messages) << c.what;
        EXPECT_EQ(model.workingSettings, before) << c.what;
    }
    EXPECT_EQ(readBytes(other), otherBytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config.ini"));
}

} // namespace
} // namespace virevur
