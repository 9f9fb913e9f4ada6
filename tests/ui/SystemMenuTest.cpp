// The window's system menu, its commands, the about box, the title row and the program's icon
// (Qt, offscreen).
#include "TinySkin.h"
#include "profiles/ProfileStore.h"
#include "tests/QtTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/MainWindow.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace virevur;
using namespace virevur::test;

namespace
{

TEST(SystemMenuTest, WindowSystemEntriesThenTheProgramsOwn)
{
    QWidget window;
    SystemMenu menu(&window);
    std::vector<std::pair<QString, int>> entries;
    for (QAction* action : menu.actions())
        entries.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(),
                             action->isSeparator() ? 0 : action->data().toInt());
    const std::vector<std::pair<QString, int>> expected = {{"还原(&R)", 0xF120},
                                                           {"移动(&M)", 0xF010},
                                                           {"最小化(&N)", 0xF020},
                                                           {"-", 0},
                                                           {"关闭(&C)\tAlt+F4", 0xF060},
                                                           {"-", 0},
                                                           {"&...", 16}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(menu.entry(kAboutCommand)->text(), QStringLiteral("&..."));
    EXPECT_EQ(menu.entry(12345), nullptr);
}

TEST(TitleRowTest, EndsAtTheLowestOfTheTitleBarsControls)
{
    SkinLayout layout = tinyLayout(); // entry 9 in the first row of cells, 10..13 in the second
    EXPECT_EQ(titleRowBottom(layout), 2 * kCell);
    for (int i = 10; i <= 13; ++i)
        layout.mainEntries[static_cast<std::size_t>(i)].height = 0; // no area: not counted
    EXPECT_EQ(titleRowBottom(layout), kCell);
    layout.mainEntries[9] = {};
    EXPECT_EQ(titleRowBottom(layout), 0);
}

TEST(AboutBoxTest, FramedModalIconEmptyCaptionAndTextOkCloses)
{
    CAboutDlg about(nullptr);
    EXPECT_TRUE(about.isModal());
    EXPECT_TRUE(about.windowTitle().isEmpty());
    EXPECT_FALSE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.size(), dialogUnitsToPixels(about.font(), 0, 0, 235, 55).size());
    EXPECT_TRUE(about.text()->text().isEmpty());
    ASSERT_FALSE(about.icon()->pixmap().isNull());
    EXPECT_EQ(about.icon()->pos(), dialogUnitsToPixels(about.font(), 11, 17, 20, 20).topLeft());
    EXPECT_EQ(about.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(about.okButton()->isDefault());

    about.open();
    about.okButton()->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(DialogUnitsTest, QuarterCharacterWidthAndEighthOfTheHeight)
{
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QRect r = dialogUnitsToPixels(font, 4, 8, 40, 16);
    EXPECT_EQ(r, QRect(metrics.averageCharWidth(), metrics.height(),
                       10 * metrics.averageCharWidth(), 2 * metrics.height()));
}

TEST(ProgramIconTest, CarriesEveryDesktopSize)
{
    const QIcon icon = programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

class SystemCommands : public ::testing::Test
{
protected:
    SystemCommands()
    {
        window.applyMask(QImage());
        window.show();
        waitFor([this] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    }

    QTemporaryDir dir;
    SkinLayout layout = tinyLayout();
    FlatPictures pictures;
    SettingsModel model;
    ProfileStore store{model, dir.filePath("config.ini").toStdString()};
    RuntimeFlags flags;
    ZERA_VidurDlg window{layout, store, flags, pictures};
};

// A widget held beside the page widens the window and its shape; given up, it is a window of
// its own again and the window its skin's size and shape.
TEST_F(SystemCommands, ASidePanelWidensTheWindowAndItsShape)
{
    QImage mask(200, 100, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(0, 0, qRgb(255, 255, 255)); // a cut corner
    window.applyMask(mask);
    ASSERT_EQ(window.size(), QSize(200, 100));
    ASSERT_FALSE(window.mask().contains(QPoint(0, 0)));

    QPointer<QLabel> panel = new QLabel(QStringLiteral("controls"));
    panel->setFixedSize(120, 150);
    window.setSidePanel(panel);
    EXPECT_EQ(panel->parentWidget(), &window);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->x(), 200);
    EXPECT_EQ(window.size(), QSize(panel->geometry().right() + 1, 150));
    EXPECT_TRUE(window.mask().contains(panel->geometry()));
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));

    // A skin read again keeps the panel beside the page.
    window.applyMask(mask);
    EXPECT_EQ(window.size(), QSize(panel->geometry().right() + 1, 150));

    window.setSidePanel(nullptr);
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 200, 100));
    delete panel.data();
}

TEST_F(SystemCommands, SixteenShowsTheAboutBoxModally)
{
    bool sawAbout = false;
    QTimer::singleShot(0, [&] {
        auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
        sawAbout = about != nullptr;
        if (about)
            about->okButton()->click();
    });
    window.systemCommand(kAboutCommand);
    EXPECT_TRUE(sawAbout);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SystemCommands, CloseRunsTheCloseSequenceMinimiseStaysOnTheTaskbar)
{
    int closes = 0;
    int trays = 0;
    window.hooks.closeProgram = [&] { ++closes; };
    window.hooks.addTrayIcon = [&] { ++trays; };
    window.systemCommand(kMinimiseCommand | 0x2); // the low four bits are the system's own
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(trays, 0);
    window.systemCommand(kRestoreCommand);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    window.systemCommand(kCloseCommand);
    EXPECT_EQ(closes, 1);
}

} // namespace
