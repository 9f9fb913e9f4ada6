// The highlight of the entry under the pointer through the real window: windows of the program
// that close over the main window (the function lists, the left-button warning) leave the
// pointer where it was, with no move to follow; the highlight must follow it all the same.
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderXTest.h"
#include "ui/FunctionPickers.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace virevur::test
{
namespace
{

class HoverE2e : public ProgramUnderXTest
{
protected:
    ZERA_VidurDlg& window() { return app->program().window(); }
    const SkinEntry& entry(int i) { return layout().mainEntries[std::size_t(i)]; }

    // The entry of the main page under a screen point.
    int entryAt(QPoint global)
    {
        const QPoint p = window().mapFromGlobal(global);
        return hitTestEntries(p.x(), p.y(), layout().mainEntries, 64);
    }

    // The X server shows an entry as the window's state paints it now.
    bool screenShowsState(const SkinEntry& e)
    {
        return waitFor([&] {
            const QPoint at = window().mapToGlobal(QPoint(e.x, e.y));
            const QImage shown =
                window().screen()->grabWindow(0, at.x(), at.y(), e.width, e.height).toImage();
            return shown.convertToFormat(QImage::Format_RGB32) ==
                   window()
                       .composePage()
                       .copy(e.x, e.y, e.width, e.height)
                       .convertToFormat(QImage::Format_RGB32);
        });
    }
};

TEST_F(HoverE2e, AChoiceInTheListLeavesTheHighlightUnderThePointer)
{
    app->clickEntry(entry(20)); // K4's label: lit while its list is open
    ASSERT_TRUE(window().pickers().isOpen());
    ASSERT_EQ(window().pointer().mainHover(), 20);
    CMenuDlg& menu = *window().pickers().mainPicker();
    ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
    const int h = menu.controller().geometry().itemHeight;
    const QPoint item5 = menu.mapToGlobal(QPoint(menu.width() / 2, 4 * h + h / 2));
    ASSERT_TRUE(window().geometry().contains(item5)) << "the list lies over the window";

    app->clickScreen(item5);
    ASSERT_FALSE(window().pickers().isOpen());
    EXPECT_TRUE(waitFor([&] { return window().pointer().mainHover() == entryAt(item5); }))
        << "hover " << window().pointer().mainHover();
    EXPECT_NE(window().pointer().mainHover(), 20);
    EXPECT_TRUE(screenShowsState(entry(20))) << "K4's label is no longer lit";
}

TEST_F(HoverE2e, ACancelledWarningLeavesTheHighlightUnderThePointer)
{
    // K1 holds the only left click: its label asks first; cancel, over the window.
    QPoint cancelAt;
    app->whenReady([] { return ProgramUnderX::openModalDialog() != nullptr; },
                   [&] {
                       QWidget& dialog = *ProgramUnderX::openModalDialog();
                       app->release(1, ProgramUnderX::Delivery::Dropped);
                       cancelAt =
                           dialog.mapToGlobal(ProgramUnderX::centre(layout().warningEntries[1]));
                       app->clickScreen(cancelAt);
                   });
    app->moveTo(ProgramUnderX::centre(entry(17)));
    app->press();
    ASSERT_FALSE(window().pickers().isOpen());
    ASSERT_TRUE(window().geometry().contains(cancelAt));
    EXPECT_TRUE(waitFor([&] { return window().pointer().mainHover() == entryAt(cancelAt); }))
        << "hover " << window().pointer().mainHover();
    EXPECT_TRUE(screenShowsState(entry(17)));
}

} // namespace
} // namespace virevur::test
