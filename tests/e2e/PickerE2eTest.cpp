// Giving a button its function through the real window: label click, the pickers and the
// left-button warning, played through XTest; checked in the settings, in config.ini and in the
// pixels the X server shows.
#include "platform/IniFile.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderXTest.h"
#include "ui/FunctionPickers.h"
#include "ui/WarningDlg.h"

#include <QPointer>
#include <QScreen>

#include <algorithm>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class PickerE2e : public ProgramUnderXTest
{
protected:
    ZERA_VidurDlg& window() { return app->program().window(); }
    FunctionPickerHost& pickers() { return window().pickers(); }
    const SkinEntry& entry(int i) { return app->program().layout().mainEntries[std::size_t(i)]; }
    ProfileSettings settings() { return app->program().model().snapshot(); }
    std::string configValue(const char* section, const char* key)
    {
        return readProfileString(app->file("config.ini"), section, key, 64);
    }

    // Screen point of the middle of item (1-based) of a picker list.
    static QPoint itemCentre(QWidget& list, int item, int itemHeight)
    {
        return list.mapToGlobal(QPoint(list.width() / 2, (item - 1) * itemHeight + itemHeight / 2));
    }

    // What the X server shows of an entry of the main window.
    QImage onScreen(const SkinEntry& e)
    {
        const QPoint at = window().mapToGlobal(QPoint(e.x, e.y));
        return window().screen()->grabWindow(0, at.x(), at.y(), e.width, e.height).toImage();
    }
    // What the window's paint presents there now.
    QImage composed(const SkinEntry& e)
    {
        return window().composePage().copy(e.x, e.y, e.width, e.height);
    }
    bool labelShowsCurrentState(const SkinEntry& e)
    {
        return waitFor([&] {
            return onScreen(e).convertToFormat(QImage::Format_RGB32) ==
                   composed(e).convertToFormat(QImage::Format_RGB32);
        });
    }

    // Opens the picker of a label and points at the first list's item 10, which opens the
    // second list beside it; returns once both show. Use with ASSERT_NO_FATAL_FAILURE.
    void openBothLists(const SkinEntry& label, CMenuDlg*& menu, QPointer<CSubMenuDlg>& sub)
    {
        app->clickEntry(label);
        ASSERT_TRUE(pickers().isOpen());
        menu = pickers().mainPicker();
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
        app->moveToScreen(itemCentre(*menu, 10, menu->controller().geometry().itemHeight));
        ASSERT_NE(menu->subPicker(), nullptr);
        sub = menu->subPicker();
        ASSERT_TRUE(waitFor([&] { return sub && sub->isVisible(); }));
    }
};

TEST_F(PickerE2e, MainPickerThenSubPickerAssignAndTheLabelsRepaint)
{
    // Factory profile 1: K1 holds the left click, so K4's label opens the picker at once.
    const SkinEntry& k4 = entry(20);
    const QImage before = onScreen(k4);
    app->clickEntry(k4);
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& menu = *pickers().mainPicker();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(menu.pos(), window().mapToGlobal(QPoint(k4.x, k4.y + k4.height)));
    const int h = menu.controller().geometry().itemHeight;
    ASSERT_GT(h, 0);

    // Item 5 assigns code 5 on release and closes the list.
    app->clickScreen(itemCentre(menu, 5, h));
    EXPECT_EQ(settings().K4, 5);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_TRUE(labelShowsCurrentState(k4));
    EXPECT_NE(onScreen(k4), before);

    // K5: resting on item 10 opens the shortcut group beside the list, its third item is 33.
    const SkinEntry& k5 = entry(21);
    app->clickEntry(k5);
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& second = *pickers().mainPicker();
    app->moveToScreen(itemCentre(second, 10, h));
    ASSERT_NE(second.subPicker(), nullptr);
    CSubMenuDlg& sub = *second.subPicker();
    ASSERT_TRUE(waitFor([&] { return sub.isVisible(); }));
    EXPECT_EQ(sub.pos(), second.pos() + QPoint(second.width(), 0));
    // The pointer crosses to the group at the height of item 10, then goes to item 3.
    app->moveToScreen(QPoint(sub.mapToGlobal(QPoint(5, 0)).x(), itemCentre(second, 10, h).y()));
    app->clickScreen(itemCentre(sub, 3, sub.controller().geometry().itemHeight));
    EXPECT_EQ(settings().K5, 33);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_TRUE(labelShowsCurrentState(k5));

    // Saved, both choices are in the profile's section.
    app->clickEntry(entry(0));
    EXPECT_EQ(configValue("Config1", "K4"), "5");
    EXPECT_EQ(configValue("Config1", "K5"), "33");
}

// A press in the second list dragged back onto an item of the first: the hover change there
// puts the second list away while the button is still down, and the release over items 1–6
// must still assign, as it does when the press began in the first list.
TEST_F(PickerE2e, PressInTheSecondListReleasedOnAnItemOfTheFirstAssigns)
{
    app->clickEntry(entry(21)); // K5
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& menu = *pickers().mainPicker();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    const int h = menu.controller().geometry().itemHeight;
    app->moveToScreen(itemCentre(menu, 10, h));
    ASSERT_NE(menu.subPicker(), nullptr);
    CSubMenuDlg& sub = *menu.subPicker();
    ASSERT_TRUE(waitFor([&] { return sub.isVisible(); }));
    app->moveToScreen(QPoint(sub.mapToGlobal(QPoint(5, 0)).x(), itemCentre(menu, 10, h).y()));
    app->moveToScreen(itemCentre(sub, 4, sub.controller().geometry().itemHeight));

    app->press();
    // Back across the first list's group items (each opens and closes a group) to item 3.
    app->moveToScreen(itemCentre(menu, 9, h));
    app->moveToScreen(itemCentre(menu, 3, h));
    app->release();
    EXPECT_EQ(settings().K5, 3);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_TRUE(labelShowsCurrentState(entry(21)));
}

// The same press carried onto another group's list: its release there chooses in that list.
TEST_F(PickerE2e, PressInTheSecondListReleasedInAnotherGroupChoosesThere)
{
    app->clickEntry(entry(21));
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& menu = *pickers().mainPicker();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    const int h = menu.controller().geometry().itemHeight;
    app->moveToScreen(itemCentre(menu, 10, h));
    ASSERT_NE(menu.subPicker(), nullptr);
    app->moveToScreen(
        QPoint(menu.subPicker()->mapToGlobal(QPoint(5, 0)).x(), itemCentre(menu, 10, h).y()));
    app->moveToScreen(itemCentre(*menu.subPicker(), 4, h));

    app->press();
    app->moveToScreen(itemCentre(menu, 8, h)); // the media group opens beside item 8
    ASSERT_NE(menu.subPicker(), nullptr);
    CSubMenuDlg& media = *menu.subPicker();
    ASSERT_EQ(media.controller().mainItem(), 8);
    ASSERT_TRUE(waitFor([&] { return media.isVisible(); }));
    app->moveToScreen(QPoint(media.mapToGlobal(QPoint(5, 0)).x(), itemCentre(menu, 8, h).y()));
    app->moveToScreen(itemCentre(media, 2, media.controller().geometry().itemHeight));
    app->release();
    EXPECT_EQ(settings().K5, 22);
    EXPECT_FALSE(pickers().isOpen());
}

TEST_F(PickerE2e, ANewClickOnTheMainPageClosesTheOpenPicker)
{
    app->clickEntry(entry(20));
    ASSERT_TRUE(pickers().isOpen());
    app->clickEntry(entry(45 + 5 * 0 + 3)); // a DPI stop: closes the list and acts as well
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_EQ(settings().dpiStep(0), 3);
    EXPECT_EQ(settings().K4, 17);
}

// A click beside the program's windows puts both lists away and chooses nothing.
TEST_F(PickerE2e, AClickOutsideTheProgramClosesTheLists)
{
    const ProfileSettings before = settings();
    CMenuDlg* menu = nullptr;
    QPointer<CSubMenuDlg> sub;
    ASSERT_NO_FATAL_FAILURE(openBothLists(entry(21), menu, sub));

    // Below the window, clear of both lists.
    const QRect lists = menu->geometry() | sub->geometry();
    const QPoint away(window().geometry().left() + 2,
                      std::max(window().geometry().bottom(), lists.bottom()) + 20);
    ASSERT_LT(away.y(), window().screen()->geometry().bottom());
    app->x().movePointer(away.x(), away.y());
    app->x().pressButton(1);
    app->x().releaseButton(1);
    EXPECT_TRUE(waitFor([&] { return !pickers().isOpen(); }));
    EXPECT_TRUE(!sub || !sub->isVisible());
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(window().isVisible());
}

// The main window keeps the keyboard while the lists are open, and its key rule keeps Escape
// from its widgets: Escape still puts the open lists away, and nothing else.
TEST_F(PickerE2e, EscapePutsTheOpenListsAwayAndNothingElse)
{
    const ProfileSettings before = settings();
    CMenuDlg* menu = nullptr;
    QPointer<CSubMenuDlg> sub;
    ASSERT_NO_FATAL_FAILURE(openBothLists(entry(20), menu, sub));
    ASSERT_TRUE(window().isActiveWindow()) << "the main window holds the keyboard";

    app->tapKey(XK_Escape);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_TRUE(!sub || !sub->isVisible());
    EXPECT_EQ(settings(), before);
    EXPECT_FALSE(app->program().ended());
    EXPECT_TRUE(window().isVisible());

    // The next label click opens the list again, and an Escape without a list changes nothing.
    app->clickEntry(entry(21));
    EXPECT_TRUE(pickers().isOpen());
    app->tapKey(XK_Escape);
    EXPECT_FALSE(pickers().isOpen());
    app->tapKey(XK_Escape);
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(window().isVisible());
}

// The only left-click button: the warning comes first, at the label's bottom-left corner.
class LeftButtonWarningE2e : public PickerE2e
{
protected:
    // Clicks K1's label and, in the warning, the area of entry `area` (0 confirm, 1 cancel).
    void answerWarning(int area)
    {
        const SkinEntry& k1 = entry(17);
        app->whenReady(
            [] { return ProgramUnderX::openModalDialog() != nullptr; },
            [&] {
                QWidget& dialog = *ProgramUnderX::openModalDialog();
                shownWarning = dynamic_cast<WarningDlg*>(&dialog) != nullptr;
                warningAt = dialog.pos();
                // The press that opened it ends on the main window, which the dialog
                // blocks.
                app->release(1, ProgramUnderX::Delivery::Dropped);
                const SkinEntry& target =
                    app->program().layout().warningEntries[static_cast<std::size_t>(area)];
                app->clickScreen(dialog.mapToGlobal(ProgramUnderX::centre(target)));
            });
        app->moveTo(ProgramUnderX::centre(k1));
        app->press();
        EXPECT_TRUE(shownWarning);
        EXPECT_EQ(warningAt, window().mapToGlobal(QPoint(k1.x, k1.y + k1.height)));
    }

    bool shownWarning = false;
    QPoint warningAt;
};

TEST_F(LeftButtonWarningE2e, CancelLeavesTheProfileAsItWas)
{
    const ProfileSettings before = settings();
    answerWarning(1);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_EQ(settings(), before);
    EXPECT_FALSE(window().pointer().pointerDown()); // the label is not left looking pressed
}

TEST_F(LeftButtonWarningE2e, ConfirmOpensThePickerAndTheLeftClickMovesOn)
{
    answerWarning(0);
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& menu = *pickers().mainPicker();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    app->clickScreen(itemCentre(menu, 2, menu.controller().geometry().itemHeight));
    EXPECT_EQ(settings().K1, 2);
    EXPECT_EQ(settings().K2, 1); // the next button took the left click over
}

} // namespace
} // namespace virevur::test
