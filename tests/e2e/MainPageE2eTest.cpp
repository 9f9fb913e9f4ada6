// The main page through the real window: XTest pointer and key events in, config.ini and the
// reports the mouse got out.
#include "platform/IniFile.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderXTest.h"
#include "ui/ProgramIcon.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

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

// The desktop shows the window with the program's icon (taskbar, window switcher): the window
// carries it in every size the executable has, pixel for pixel.
TEST_F(MainPageE2e, TheWindowCarriesTheProgramIconInEverySize)
{
    QWidget& window = app->program().window();
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    std::vector<XTestDriver::WindowIcon> icons;
    ASSERT_TRUE(waitFor([&] {
        icons = app->x().windowIcons(window.winId());
        return !icons.empty();
    })) << "the window has an icon property";
    for (const QSize& size : icon.availableSizes()) {
        const auto shown = std::find_if(icons.begin(), icons.end(), [&](const auto& i) {
            return i.width == size.width() && i.height == size.height();
        });
        ASSERT_NE(shown, icons.end()) << size.width() << " pixels";
        const QImage expected = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(expected.size(), size);
        int differing = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (shown->pixels[std::size_t(y * size.width() + x)] != expected.pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0) << size.width() << " pixels";
    }
}

TEST_F(MainPageE2e, DpiStopPressSetsTheLevelsStep)
{
    // Entries 45..64: five steps for each of the four levels; the press sets the step.
    app->clickEntry(layout().mainEntries[45 + 5 * 1 + 3]);
    std::lock_guard lock(app->program().model().settingsLock);
    EXPECT_EQ(app->program().model().workingSettings.dpiStep(1), 3);
}

// Export (entry 15) through the desktop's save dialog, a typed name without extension, then
// another profile and import (entry 14) of the file the dialog made.
TEST_F(MainPageE2e, ExportedProfileFileImportsIntoAnotherProfile)
{
    SettingsModel& model = app->program().model();
    app->clickEntry(layout().mainEntries[45 + 5 * 2 + 4]); // level 3 on its last step
    const ProfileSettings exported = model.snapshot();
    bool answered = false;
    app->answerFileDialog("profile", answered);
    app->clickEntry(layout().mainEntries[15]);
    EXPECT_TRUE(answered);
    const auto file = app->file("profile.ini");
    ASSERT_TRUE(std::filesystem::exists(file)) << "the dialog adds the extension";
    EXPECT_EQ(readProfileString(file, "Config7", "DPI_SET3", 10), "4");
    EXPECT_FALSE(IniDocument::load(file).hasSection("Init"));

    app->clickEntry(layout().mainEntries[7]); // profile 4
    ASSERT_NE(model.snapshot(), exported);
    answered = false;
    app->answerFileDialog("profile.ini", answered);
    app->clickEntry(layout().mainEntries[14]);
    EXPECT_TRUE(answered);
    EXPECT_EQ(model.snapshot(), exported);
    EXPECT_EQ(model.currentProfile, 4);
}

} // namespace
} // namespace virevur::test
