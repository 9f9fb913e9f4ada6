// The picker lists, the left-button warning and their painting on Qt's offscreen platform: the
// windows the main window opens, where they sit, what a choice stores and what closes them.
#include "TinySkin.h"
#include "profiles/ProfileStore.h"
#include "tests/QtTestSupport.h"
#include "ui/DialogPainters.h"
#include "ui/FunctionPickers.h"
#include "ui/MainWindow.h"
#include "ui/WarningDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace virevur;
using namespace virevur::test;

namespace
{

const QRgb kNormal = qRgb(30, 30, 40);
const QRgb kOver = qRgb(20, 90, 80);
const QRgb kDown = qRgb(60, 20, 90);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QSize kWarningSize(300, 120);

QImage flat(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The pictures of the pickers and the warning: a 180 × 305 main list (items 180 × 30), a
// 180 × 361 sub-list and a 300 × 120 warning whose mask has a light top-left corner.
void addDialogPictures(FlatPictures& pictures)
{
    auto add = [&](const char* name, const QImage& image) {
        pictures.images.insert(QString::fromLatin1(name), image);
    };
    for (const auto& [names, size] : {std::pair{kMainPickerPictures, QSize(180, 305)},
                                      std::pair{kSubPickerPictures, QSize(180, 361)}}) {
        add(names.normal, flat(size, kNormal));
        add(names.over, flat(size, kOver));
        add(names.down, flat(size, kDown));
        add(names.mask, flat(size, qRgb(0, 0, 0)));
    }
    QImage mask = flat(kWarningSize, qRgb(0, 0, 0));
    mask.setPixel(0, 0, qRgb(101, 101, 101));
    mask.setPixel(1, 0, qRgb(100, 255, 255)); // one channel at 100: stays
    add("warning_mask.bmp", mask);
    add("warning_normal.jpg", flat(kWarningSize, kNormal));
    add("warning_over.jpg", flat(kWarningSize, kOver));
}

std::array<SkinEntry, 3> warningEntries()
{
    return {SkinEntry{20, 80, 100, 30, "OK"}, SkinEntry{160, 80, 100, 30, "NO"},
            SkinEntry{20, 10, 260, 50, "WARNING"}};
}

QPoint bandCentre(int band, int width = 180)
{
    return {width / 2, (band - 1) * 30 + 15};
}

// ---- Painting ----------------------------------------------------------------------------------

TEST(PickerPainting, HoveredBandComesFromTheOverOrDownPictureWithARedText)
{
    FlatPictures pictures;
    addDialogPictures(pictures);
    const PickerGeometry geometry = pickerGeometry(180, 305, kMainPickerBands, kMainPickerBands);
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts << QStringLiteral("W%1").arg(i);
    auto band = [](int i) { return QRect(0, (i - 1) * 30, 180, 30); };

    QImage list =
        paintPickerList(pictures, kMainPickerPictures, geometry, 3, false, texts, pickerFont());
    EXPECT_EQ(list.size(), QSize(180, 301));
    EXPECT_EQ(list.pixel(1, 61), kOver);
    EXPECT_EQ(list.pixel(1, 1), kNormal);
    EXPECT_EQ(list.pixel(1, 300), kNormal); // the row below item 10
    EXPECT_GT(countPixels(list, band(3), kRed), 0);
    EXPECT_EQ(countPixels(list, band(3), kWhite), 0);
    for (int i : {1, 2, 4, 10}) {
        EXPECT_GT(countPixels(list, band(i), kWhite), 0) << i;
        EXPECT_EQ(countPixels(list, band(i), kRed), 0) << i;
    }

    list = paintPickerList(pictures, kMainPickerPictures, geometry, 3, true, texts, pickerFont());
    EXPECT_EQ(list.pixel(1, 61), kDown);
    // Band 11 (the last pixel row) lights up without any text.
    list = paintPickerList(pictures, kMainPickerPictures, geometry, 11, false, texts, pickerFont());
    EXPECT_EQ(list.pixel(1, 300), kOver);
    EXPECT_EQ(countPixels(list, list.rect(), kRed), 0);
}

TEST(WarningPainting, AllTextsRedAndTheHoveredAreaFromTheOverPicture)
{
    FlatPictures pictures;
    addDialogPictures(pictures);
    const auto entries = warningEntries();
    for (int hover : {0, 1, 2, 255}) {
        const QImage dialog =
            paintWarningDialog(pictures, entries, kWarningSize, hover, warningFont());
        ASSERT_EQ(dialog.size(), kWarningSize);
        for (int i = 0; i < 3; ++i) {
            const SkinEntry& e = entries[static_cast<std::size_t>(i)];
            const QRect area(e.x, e.y, e.width, e.height);
            EXPECT_GT(countPixels(dialog, area, kRed), 0) << "entry " << i << " hover " << hover;
            EXPECT_EQ(countPixels(dialog, area, kWhite), 0);
            const QRgb corner = dialog.pixel(e.x, e.y);
            EXPECT_EQ(corner, (hover == 1 && i == 0) || (hover == 2 && i == 1) ? kOver : kNormal)
                << "entry " << i << " hover " << hover;
        }
    }
}

// ---- The windows -----------------------------------------------------------------------------

class PickerWindows : public ::testing::Test
{
protected:
    PickerWindows()
    {
        addDialogPictures(pictures);
        layout.warningEntries = warningEntries();
        model.workingSettings.K1 = 1;
        model.workingSettings.K2 = 3;
        model.workingSettings.K4 = 17;
        window = std::make_unique<ZERA_VidurDlg>(layout, store, flags, pictures);
        window->applyMask(flat(kMaskSize, qRgb(0, 0, 0)));
        window->hooks.fillMacroState = [this](MainPaintState& state) {
            state.macroCount = macroCount;
            state.macroNames[0] = "甲";
            state.macroNames[1] = "乙";
            state.macroNames[2] = "丙";
        };
        window->move(100, 50);
        window->show();
        waitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    }

    // A press on a main page entry, as the window's pointer handling sees it.
    void pressEntry(int entry)
    {
        const SkinEntry& e = layout.mainEntries[static_cast<std::size_t>(entry)];
        window->pointer().pointerMoved(e.x + 5, e.y + 5);
        window->pointer().leftButtonPressed(e.x + 5, e.y + 5);
        window->pointer().leftButtonReleased();
    }
    static void click(PickerWindow& list, QPoint p)
    {
        list.pointerMoved(p);
        list.leftButtonPressed(p);
        list.leftButtonReleased(p);
    }
    FunctionPickerHost& pickers() { return window->pickers(); }
    QPoint labelOrigin(int entry)
    {
        const SkinEntry& e = layout.mainEntries[static_cast<std::size_t>(entry)];
        return window->mapToGlobal(QPoint(e.x, e.y + e.height));
    }

    QTemporaryDir dir;
    SkinLayout layout = tinyLayout();
    FlatPictures pictures;
    SettingsModel model;
    ProfileStore store{model, dir.filePath("config.ini").toStdString()};
    RuntimeFlags flags;
    int macroCount = 3;
    std::unique_ptr<ZERA_VidurDlg> window;
};

TEST_F(PickerWindows, LabelPressOpensTheListBelowTheLabelAndTheNextPressClosesIt)
{
    pressEntry(20); // K4: K1 keeps the left click, so no warning
    ASSERT_TRUE(pickers().isOpen());
    CMenuDlg& menu = *pickers().mainPicker();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("MainMenuDlg"));
    EXPECT_EQ(menu.pos(), labelOrigin(20));
    EXPECT_EQ(menu.size(), QSize(180, 301));
    EXPECT_EQ(pickers().pickerTarget(), 20);
    EXPECT_TRUE(window->pointer().pickerOpen());

    pressEntry(45); // any press on the main page
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_FALSE(window->pointer().pickerOpen());
    EXPECT_EQ(model.workingSettings.K4, 17);
}

TEST_F(PickerWindows, MainItemAssignsAndEndsTheList)
{
    pressEntry(21);
    ASSERT_TRUE(pickers().isOpen());
    click(*pickers().mainPicker(), bandCentre(2));
    EXPECT_EQ(model.workingSettings.K5, 2);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_FALSE(window->pointer().pickerOpen());
}

TEST_F(PickerWindows, MacroGroupListsTheMacrosBesideItemNine)
{
    pressEntry(20);
    CMenuDlg& menu = *pickers().mainPicker();
    menu.pointerMoved(bandCentre(9));
    ASSERT_NE(menu.subPicker(), nullptr);
    CSubMenuDlg& sub = *menu.subPicker();
    EXPECT_TRUE(sub.isVisible());
    EXPECT_EQ(sub.pos(), menu.pos() + QPoint(180, 6 * 30));
    EXPECT_EQ(sub.size(), QSize(180, 3 * 30 + 1));
    EXPECT_EQ(sub.texts(), (QStringList{"甲", "乙", "丙"}));

    // Moving onto another item closes the group; item 8 shows the six of codes 21..26.
    menu.pointerMoved(bandCentre(8));
    ASSERT_NE(menu.subPicker(), nullptr);
    EXPECT_EQ(menu.subPicker()->texts(),
              (QStringList{"fn21", "fn22", "fn23", "fn24", "fn25", "fn26"}));
    EXPECT_EQ(menu.subPicker()->pos(), menu.pos() + QPoint(180, 2 * 30));
}

TEST_F(PickerWindows, EmptyMacroGroupShowsNothing)
{
    macroCount = 0;
    pressEntry(20);
    CMenuDlg& menu = *pickers().mainPicker();
    menu.pointerMoved(bandCentre(9));
    ASSERT_NE(menu.subPicker(), nullptr);
    EXPECT_FALSE(menu.subPicker()->isVisible());
}

TEST_F(PickerWindows, GroupChoiceStoresTheCodeAndTheMainWindowsPaintEndsBothLists)
{
    pressEntry(20);
    CMenuDlg& menu = *pickers().mainPicker();
    menu.pointerMoved(bandCentre(9));
    CSubMenuDlg& sub = *menu.subPicker();
    int paints = 0;
    bool openWhilePainting = true;
    window->hooks.painted = [&] {
        ++paints;
        openWhilePainting = pickers().isOpen();
    };
    click(sub, bandCentre(2));
    EXPECT_EQ(model.workingSettings.K4, 42);
    EXPECT_EQ(paints, 1) << "the main window is brought up to date at once";
    EXPECT_FALSE(openWhilePainting) << "its paint ended the lists";
    EXPECT_FALSE(pickers().closePickerOnPaint);
    EXPECT_FALSE(window->pointer().pickerOpen());
}

TEST_F(PickerWindows, ReleaseOffTheGroupsItemsKeepsTheListsOpen)
{
    pressEntry(20);
    CMenuDlg& menu = *pickers().mainPicker();
    menu.pointerMoved(bandCentre(9));
    click(*menu.subPicker(), QPoint(5, 3 * 30)); // the outline row below item 3
    EXPECT_TRUE(pickers().isOpen());
    EXPECT_EQ(model.workingSettings.K4, 17);
    click(menu, QPoint(5, 300)); // band 11 of the main list
    EXPECT_TRUE(pickers().isOpen());
    EXPECT_EQ(model.workingSettings.K4, 17);
}

// Answers the next modal dialog from the event loop with a key; *warned tells whether it was
// the warning.
void answerNextDialog(int key, bool* warned)
{
    *warned = false;
    QTimer::singleShot(0, [key, warned] {
        QWidget* dialog = QApplication::activeModalWidget();
        *warned = dynamic_cast<WarningDlg*>(dialog) != nullptr;
        if (!dialog)
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
    });
}

TEST_F(PickerWindows, OnlyLeftClickButtonAsksFirstEscapeCancelsEnterGoesOn)
{
    bool warned = false;
    answerNextDialog(Qt::Key_Escape, &warned);
    pressEntry(17);
    EXPECT_TRUE(warned);
    EXPECT_FALSE(pickers().isOpen());
    EXPECT_FALSE(window->pointer().pointerDown());

    answerNextDialog(Qt::Key_Return, &warned);
    pressEntry(17);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(pickers().isOpen());

    // With a second left click, K1's label opens the list at once.
    pickers().close();
    model.workingSettings.K2 = 1;
    answerNextDialog(Qt::Key_Escape, &warned);
    pressEntry(17);
    EXPECT_TRUE(pickers().isOpen());
    QApplication::processEvents(); // the unused answer runs and finds no dialog
    EXPECT_FALSE(warned);
}

class WarningDialog : public ::testing::Test
{
protected:
    WarningDialog() { addDialogPictures(pictures); }

    std::unique_ptr<WarningDlg> open()
    {
        auto dialog =
            std::make_unique<WarningDlg>(entries, pictures, hover, QPoint(40, 70), nullptr);
        dialog->open();
        return dialog;
    }
    static void mouse(QWidget& dialog, QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, dialog.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    }

    FlatPictures pictures;
    std::array<SkinEntry, 3> entries = warningEntries();
    int hover = 0;
};

TEST_F(WarningDialog, TakesTheMasksSizeAndShapeAtTheLabelsCorner)
{
    auto dialog = open();
    EXPECT_EQ(dialog->size(), kWarningSize);
    EXPECT_EQ(dialog->pos(), QPoint(40, 70));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog->mask().contains(QPoint(1, 0)));
    EXPECT_TRUE(dialog->mask().contains(QPoint(299, 119)));
}

TEST_F(WarningDialog, ReleaseOverAnAreaEndsWithItsResultAndElsewhereNothing)
{
    auto dialog = open();
    mouse(*dialog, QEvent::MouseMove, QPoint(140, 95)); // between the two areas
    mouse(*dialog, QEvent::MouseButtonPress, QPoint(140, 95));
    mouse(*dialog, QEvent::MouseButtonRelease, QPoint(140, 95));
    EXPECT_TRUE(dialog->isVisible());
    mouse(*dialog, QEvent::MouseMove, QPoint(200, 95));
    mouse(*dialog, QEvent::MouseButtonRelease, QPoint(200, 95));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), kWarningCancel);
    EXPECT_EQ(hover, kWarningCancel);

    // The hover outlives the dialog: the next one shows the cancel area lit at once.
    auto again = open();
    EXPECT_EQ(again->controller().hover(), kWarningCancel);
    EXPECT_EQ(again->composeDialog().pixel(160, 80), kOver);
    mouse(*again, QEvent::MouseMove, QPoint(30, 90));
    mouse(*again, QEvent::MouseButtonRelease, QPoint(30, 90));
    EXPECT_EQ(again->result(), kWarningConfirm);
}

TEST_F(WarningDialog, ClosingTheWindowCancels)
{
    auto dialog = open();
    dialog->close();
    EXPECT_EQ(dialog->result(), kWarningCancel);
}

} // namespace
