// The owner-drawn menus: their entries, their items' sizes and what an item looks like.
#include "ui/CWyxMenu.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(CWyxMenuTest, EveryItemOfTheTreeGetsAnEntryInVisitingOrder)
{
    CWyxMenu events;
    events.loadMenu(eventListMenuResource());
    events.makeOwnerDrawn();
    ASSERT_EQ(events.entries().count(), 23);
    const std::pair<const char*, int> first[] = {
        {"MENU_CN", -1}, {"选项前添加    ", -1}, {"左键   ", -1},  {"按下  ", 32802},
        {"释放", 32803}, {"右键", -1},           {"按下  ", 32804}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(events.entries()[i].text, first[i].first) << i;
        EXPECT_EQ(events.entries()[i].id, first[i].second) << i;
    }
    EXPECT_EQ(events.entries()[11].text, "选项后添加 ");
    EXPECT_EQ(events.entries()[21].id, 32780);
    EXPECT_EQ(events.entries()[22].id, 32781);

    CWyxMenu tray;
    tray.loadMenu(trayMenuResource());
    tray.makeOwnerDrawn();
    ASSERT_EQ(tray.entries().count(), 3);
    EXPECT_EQ(tray.entries()[1].text, "显示界面   ");
    EXPECT_EQ(tray.entries()[2].id, 32800);
}

TEST(CWyxMenuTest, ThePopupsItemsNameTheirCommandsAndEntries)
{
    CWyxMenu menu;
    menu.loadMenu(eventListMenuResource());
    menu.makeOwnerDrawn();
    QMenu* popup = menu.subMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(menu.subMenu(1), nullptr);
    const QList<QAction*> items = popup->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(CWyxMenu::commandId(items[0]), -1);
    EXPECT_EQ(CWyxMenu::commandId(items[2]), 32780);
    EXPECT_EQ(CWyxMenu::commandId(items[3]), 32781);
    EXPECT_EQ(CWyxMenu::commandId(nullptr), 0);
    QAction* middleRelease = items[1]->menu()->actions()[2]->menu()->actions()[1];
    EXPECT_EQ(CWyxMenu::commandId(middleRelease), 32814);
    ASSERT_NE(CWyxMenu::entryOf(middleRelease), nullptr);
    EXPECT_EQ(CWyxMenu::entryOf(middleRelease)->text, "释放");
}

TEST(CWyxMenuTest, ItemsTakeTheirMeasuredSizeAndAllowedMargin)
{
    CWyxMenu menu;
    menu.loadMenu(eventListMenuResource());
    menu.makeOwnerDrawn();
    QMenu& popup = *menu.subMenu(0);
    popup.ensurePolished();
    popup.adjustSize();
    // One width for all: the widest item, "选项前添加    " (72) with the margin.
    for (QAction* item : popup.actions()) {
        EXPECT_EQ(popup.actionGeometry(item).height(), 20);
        EXPECT_GE(popup.actionGeometry(item).width(), 72 + CWyxMenu::kItemMargin);
    }
}

// Pixels of one item drawn into an image of its own size.
class WyxItemPixels : public ::testing::Test
{
protected:
    QImage draw(bool selected, const WyxMenuEntry& entry)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        CWyxMenu::drawItem(painter, image.rect(), selected, entry, font);
        return image;
    }
    // The leftmost column from `from` on holding a pixel other than the background of its row.
    static int firstTextColumn(const QImage& image, int from,
                               const std::function<QColor(int y)>& background)
    {
        for (int x = from; x < image.width(); ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                if (QColor(image.pixel(x, y)) != background(y))
                    return x;
        return -1;
    }

    static constexpr int kWidth = 120;
    static constexpr int kHeight = 20;
    QFont font{QStringLiteral("DejaVu Sans"), 9}; // Latin glyphs, present wherever Qt runs
};

TEST_F(WyxItemPixels, APlainItemIsFlatWithWhiteTextTenPixelsIn)
{
    const QImage image = draw(false, {"Modify", 32780});
    const QColor flat(0x00, 0x78, 0x99);
    for (const QPoint corner : {QPoint(0, 0), QPoint(kWidth - 1, 0), QPoint(0, kHeight - 1),
                                QPoint(kWidth - 1, kHeight - 1), QPoint(kWidth - 5, 10)})
        EXPECT_EQ(QColor(image.pixel(corner)), flat);
    const int text = firstTextColumn(image, 0, [&](int) { return flat; });
    EXPECT_GE(text, 10);
    EXPECT_LE(text, 14);
    bool white = false;
    for (int x = 10; x < kWidth; ++x)
        white = white || QColor(image.pixel(x, kHeight / 2)) == QColor(Qt::white);
    EXPECT_TRUE(white);
}

TEST_F(WyxItemPixels, AHighlightedItemIsFramedWithTheGradientInside)
{
    const QImage image = draw(true, {"Modify", 32780});
    const QColor black(Qt::black);
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(QColor(image.pixel(x, 0)), black) << x;
        EXPECT_EQ(QColor(image.pixel(x, kHeight - 1)), black) << x;
    }
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(QColor(image.pixel(0, y)), black) << y;
        EXPECT_EQ(QColor(image.pixel(kWidth - 1, y)), black) << y;
    }
    // Row r of the inside (rows 1..18) is blue with green 14 × (r − 1), text or not beside it.
    const auto row = [](int y) { return QColor(0, 14 * (y - 1), 255); };
    for (int y = 1; y < kHeight - 1; ++y) {
        EXPECT_EQ(QColor(image.pixel(1, y)), row(y)) << y;
        EXPECT_EQ(QColor(image.pixel(kWidth - 2, y)), row(y)) << y;
    }
    EXPECT_EQ(QColor(image.pixel(5, 18)).green(), 238);
    // The text starts ten pixels into the framed inside.
    const int text = firstTextColumn(image, 1, row);
    EXPECT_GE(text, 11);
    EXPECT_LE(text, 15);
}

TEST_F(WyxItemPixels, ASeparatorIsAFrameFrom25PixelsIn)
{
    QImage image(kWidth, 3, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CWyxMenu::drawItem(painter, image.rect(), false, {"", 0}, font);
    painter.end();
    EXPECT_EQ(QColor(image.pixel(24, 1)), QColor(Qt::magenta));
    EXPECT_EQ(QColor(image.pixel(25, 1)), QColor(255, 0, 0)); // left side
    EXPECT_EQ(QColor(image.pixel(60, 0)), QColor(255, 0, 0)); // top side
    EXPECT_EQ(QColor(image.pixel(60, 2)), QColor(0, 0, 255)); // bottom side
    EXPECT_EQ(QColor(image.pixel(kWidth - 1, 1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(60, 1)), QColor(Qt::magenta)); // no fill, no text
}

} // namespace
} // namespace virevur
