// The window's system menu and about box through the real window: a right click on the title
// row, Alt+Space, and the "&..." entry, played through XTest.
#include "tests/e2e/ProgramUnderXTest.h"
#include "ui/AboutDlg.h"
#include "ui/SystemMenu.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class SystemMenuE2e : public ProgramUnderXTest
{
protected:
    void SetUp() override
    {
        ProgramUnderXTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        titleBottom = titleRowBottom(app->program().layout());
        ASSERT_GT(titleBottom, 4);
    }

    // A point of the title row that lies on no entry of the skin.
    QPoint emptyTitlePoint()
    {
        const auto& entries = app->program().layout().mainEntries;
        for (int x = 2; x < app->program().window().width(); x += 4) {
            const int y = titleBottom - 3;
            if (hitTestEntries(x, y, entries, 79) == 255)
                return {x, y};
        }
        return {2, titleBottom - 3};
    }

    int titleBottom = 0;
};

TEST_F(SystemMenuE2e, RightClickOnTheTitleRowThenTheProgramsEntryShowsTheAboutBox)
{
    bool menuShown = false;
    bool aboutShown = false;
    app->whenReady(
        [] { return dynamic_cast<SystemMenu*>(ProgramUnderX::openPopupMenu()); },
        [&] {
            auto* menu = dynamic_cast<SystemMenu*>(ProgramUnderX::openPopupMenu());
            menuShown = true;
            app->release(3); // the click that opened it ends on the menu, choosing nothing
            app->whenReady(
                [] { return dynamic_cast<CAboutDlg*>(ProgramUnderX::openModalDialog()); },
                [&] {
                    auto* about = dynamic_cast<CAboutDlg*>(ProgramUnderX::openModalDialog());
                    aboutShown = true;
                    app->clickWidget(*about->okButton());
                });
            QAction* entry = menu->entry(kAboutCommand);
            app->clickScreen(menu->mapToGlobal(menu->actionGeometry(entry).center()));
        });
    app->moveTo(emptyTitlePoint());
    app->press(3);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed the about box";
    EXPECT_FALSE(app->program().ended());
}

TEST_F(SystemMenuE2e, RightClickBelowTheTitleRowOpensNoMenu)
{
    const SkinEntry& label = app->program().layout().mainEntries[20];
    app->click(ProgramUnderX::centre(label), 3);
    app->settle(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(app->program().window().pickers().isOpen()) << "a right click chooses nothing";
}

TEST_F(SystemMenuE2e, AltSpaceOpensTheMenuBelowTheTitleRowAndEscapeClosesIt)
{
    QPoint shownAt(-1, -1);
    app->whenReady([] { return ProgramUnderX::openPopupMenu() != nullptr; },
                   [&] {
                       QMenu* popup = ProgramUnderX::openPopupMenu();
                       if (dynamic_cast<SystemMenu*>(popup))
                           shownAt = popup->pos();
                       app->x().releaseKey(XK_Alt_L);
                       app->tapKey(XK_Escape);
                   });
    app->x().pressKey(XK_Alt_L);
    app->tapKey(XK_space);
    app->settle(50);
    EXPECT_EQ(shownAt, app->program().window().mapToGlobal(QPoint(0, titleBottom)));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The click right after the menu closed with Escape acts as any other: it opens the label's
// list, whether the menu came from a right click on the title row or from Alt+Space.
TEST_F(SystemMenuE2e, TheFirstClickAfterTheMenuClosedWithEscapeActs)
{
    for (const bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "Alt+Space" : "right click on the title row");
        bool closed = false;
        app->whenReady(
            [] { return dynamic_cast<SystemMenu*>(ProgramUnderX::openPopupMenu()) != nullptr; },
            [&] {
                if (byKeyboard)
                    app->x().releaseKey(XK_Alt_L);
                else
                    app->release(3); // the click that opened it ends on the menu
                app->tapKey(XK_Escape);
                closed = true;
            });
        if (byKeyboard) {
            app->x().pressKey(XK_Alt_L);
            app->tapKey(XK_space);
        } else {
            app->moveTo(emptyTitlePoint());
            app->press(3);
        }
        ASSERT_TRUE(closed);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

        app->clickEntry(app->program().layout().mainEntries[20]);
        EXPECT_TRUE(app->program().window().pickers().isOpen());
        app->program().window().pickers().close();
        app->settle(50);
    }
}

} // namespace
} // namespace virevur::test
