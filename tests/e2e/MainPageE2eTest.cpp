// The main page through the real window: XTest pointer and key events in, config.ini and the
// reports the mouse got out.
#include "platform/IniFile.h"
#include "tests/e2e/ProgramUnderXTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class MainPageE2e : public ProgramUnderXTest
{
protected:
    std::string configValue(const char* section, const char* key)
    {
        return readProfileString(app->file("config.ini"), section, key, 64);
    }
};

TEST_F(MainPageE2e, ProfileTabThenApplyUploadsThatProfile)
{
    // The third profile tab makes profile 3 current; nothing reaches the mouse before apply.
    app->mouse().clearRecords();
    app->clickEntry(layout().mainEntries[6]);
    EXPECT_EQ(app->program().model().currentProfile, 3);
    EXPECT_TRUE(app->mouse().featureReports().empty());

    // Apply: the profile is current in the file and the mouse got the full sequence, ending
    // with the DPI and LED command.
    app->clickEntry(layout().mainEntries[3]);
    EXPECT_EQ(configValue("Init", "CurConfig"), "3");
    const auto reports = app->mouse().featureReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()[1], 0x09);
}

TEST_F(MainPageE2e, EnterAndEscapeLeaveTheWindowOpen)
{
    app->tapKey(XK_Return);
    app->tapKey(XK_Escape);
    EXPECT_FALSE(app->program().ended());
    EXPECT_TRUE(app->program().window().isVisible());
}

TEST_F(MainPageE2e, DpiStopPressSetsTheLevelsStep)
{
    // Entries 45..64: five steps for each of the four levels; the press sets the step.
    app->clickEntry(layout().mainEntries[45 + 5 * 1 + 3]);
    std::lock_guard lock(app->program().model().settingsLock);
    EXPECT_EQ(app->program().model().workingSettings.dpiStep(1), 3);
}

} // namespace
} // namespace virevur::test
