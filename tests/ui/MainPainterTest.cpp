#include "ui/MainPainter.h"
#include "TinySkin.h"
#include "ui/SkinImages.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>

using namespace virevur;
using namespace virevur::test;

namespace
{

MainPaintState baseline()
{
    MainPaintState state;
    state.currentProfile = 1;
    state.settings.DPI_SET_EN1 = 1;
    state.settings.DPI_SET1 = state.settings.DPI_SET2 = state.settings.DPI_SET3 =
        state.settings.DPI_SET4 = 1;
    state.companions.dpiChoice = {46, 51, 56, 61};
    state.companions.appliedDpi = {1, 1, 1, 1};
    state.driverEngaged = true;
    return state;
}

struct PixelCase {
    const char* what;
    std::function<void(MainPaintState&)> change;
    int cell;
    const char* picture;
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.what;
}

class PainterPixels : public ::testing::TestWithParam<PixelCase>
{
protected:
    SkinLayout layout = tinyLayout();
    FlatPictures pictures;
};

TEST_P(PainterPixels, EntryComesFromTheRightPicture)
{
    const PixelCase& c = GetParam();
    MainPaintState state = baseline();
    if (c.change)
        c.change(state);
    MainPainter painter(layout, pictures);
    const QImage image = painter.paint(state, kMaskSize);
    ASSERT_EQ(image.size(), kMaskSize);
    const QPoint at = cellCorner(c.cell);
    EXPECT_EQ(QColor(image.pixel(at)), QColor(pictures.colour(c.picture)))
        << "cell " << c.cell << " should show " << c.picture;
}

const auto onPage = [](UiPage page) { return [page](MainPaintState& s) { s.page = page; }; };

INSTANTIATE_TEST_SUITE_P(
    MainPage, PainterPixels,
    ::testing::Values(
        PixelCase{"plain entry", nullptr, 24, "main_normal.jpg"},
        PixelCase{"hovered entry", [](MainPaintState& s) { s.mainHover = 24; }, 24,
                  "main_over.jpg"},
        PixelCase{"pressed entry",
                  [](MainPaintState& s) {
                      s.mainHover = 24;
                      s.pointerDown = true;
                  },
                  24, "main_down.jpg"},
        PixelCase{"tab of profile 2", [](MainPaintState& s) { s.currentProfile = 2; }, 5,
                  "main_down.jpg"},
        PixelCase{"tab of another profile", nullptr, 6, "main_normal.jpg"},
        PixelCase{"hover on the shown profile's tab stays down",
                  [](MainPaintState& s) { s.mainHover = 4; }, 4, "main_down.jpg"},
        PixelCase{"main page tab", nullptr, 9, "main_down.jpg"},
        PixelCase{"other page tab", nullptr, 10, "main_normal.jpg"},
        PixelCase{"hovered window control", [](MainPaintState& s) { s.mainHover = 12; }, 12,
                  "main_over.jpg"},
        PixelCase{"indicator of DPI level 2", [](MainPaintState& s) { s.settings.DPI_LEVEL = 2; },
                  67, "main_down.jpg"},
        PixelCase{"indicator of a level not current",
                  [](MainPaintState& s) { s.settings.DPI_LEVEL = 2; }, 65, "main_normal.jpg"},
        PixelCase{"enabled level switch", nullptr, 27, "main_down.jpg"},
        PixelCase{"disabled level switch", nullptr, 28, "main_normal.jpg"},
        PixelCase{"wheel 0", nullptr, 32, "main_down.jpg"},
        PixelCase{"wheel 0 leaves entry 33", nullptr, 33, "main_normal.jpg"},
        PixelCase{"wheel 1", [](MainPaintState& s) { s.settings.WHEEL_STATUS = 1; }, 33,
                  "main_down.jpg"},
        PixelCase{"hovered wheel choice keeps its selected picture",
                  [](MainPaintState& s) { s.mainHover = 32; }, 32, "main_down.jpg"},
        PixelCase{"blink phase on",
                  [](MainPaintState& s) {
                      s.driverEngaged = false;
                      s.blinkButton = 3;
                      s.blinkOn = true;
                  },
                  71, "main_over.jpg"},
        PixelCase{"blink phase off",
                  [](MainPaintState& s) {
                      s.driverEngaged = false;
                      s.blinkButton = 3;
                      s.blinkOn = false;
                  },
                  71, "main_down.jpg"},
        PixelCase{"no blink hotspot while the driver runs",
                  [](MainPaintState& s) { s.blinkButton = 3; }, 71, "main_normal.jpg"}));

INSTANTIATE_TEST_SUITE_P(ColorPage, PainterPixels,
                         ::testing::Values(PixelCase{"selected LED mode",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.settings.LED_STATUS = 2;
                                                     },
                                                     22, "color_down_purple.jpg"},
                                           PixelCase{"other LED mode", onPage(UiPage::Color), 21,
                                                     "color_normal_pink.jpg"},
                                           PixelCase{"hovered LED mode",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.colorHover = 1;
                                                     },
                                                     21, "color_over_red.jpg"},
                                           PixelCase{"colour page tab", onPage(UiPage::Color), 11,
                                                     "color_down_purple.jpg"},
                                           PixelCase{"profile tab on the colour page",
                                                     onPage(UiPage::Color), 4,
                                                     "color_down_purple.jpg"},
                                           PixelCase{"main-page-only entries are not drawn there",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.settings.WHEEL_STATUS = 0;
                                                     },
                                                     32, "color_normal_pink.jpg"},
                                           PixelCase{"preview dark",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.ledPreviewDark = true;
                                                         s.ledPreviewLevel = 2;
                                                     },
                                                     31, "color_normal_gray.jpg"},
                                           PixelCase{"preview level 0",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.ledPreviewLevel = 0;
                                                     },
                                                     31, "color_over_blue.jpg"},
                                           PixelCase{"preview level 1",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.ledPreviewLevel = 1;
                                                     },
                                                     31, "color_normal_pink.jpg"},
                                           PixelCase{"preview level 2",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.ledPreviewLevel = 2;
                                                     },
                                                     31, "color_over_red.jpg"},
                                           PixelCase{"preview level 3",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Color;
                                                         s.ledPreviewLevel = 3;
                                                     },
                                                     31, "color_down_purple.jpg"}));

INSTANTIATE_TEST_SUITE_P(AdvancedPage, PainterPixels,
                         ::testing::Values(PixelCase{"record button while recording",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Advanced;
                                                         s.recording = true;
                                                     },
                                                     44, "advanced_down.jpg"},
                                           PixelCase{"record button idle", onPage(UiPage::Advanced),
                                                     44, "advanced_normal.jpg"},
                                           PixelCase{"repeat switch on",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Advanced;
                                                         s.currentMacroRepeatMode = 1;
                                                     },
                                                     46, "advanced_down.jpg"},
                                           PixelCase{"hovered macro button",
                                                     [](MainPaintState& s) {
                                                         s.page = UiPage::Advanced;
                                                         s.advancedHover = 2;
                                                     },
                                                     42, "advanced_over.jpg"},
                                           PixelCase{"advanced page tab", onPage(UiPage::Advanced),
                                                     10, "advanced_down.jpg"}));

class PainterTest : public ::testing::Test
{
protected:
    SkinLayout layout = tinyLayout();
    FlatPictures pictures;
};

TEST_F(PainterTest, KnobSitsSevenPixelsRightOfTheChosenStop)
{
    MainPaintState state = baseline();
    state.companions.dpiChoice[1] = 45 + 5 * 1 + 2; // level 1, step 2
    const QImage image = MainPainter(layout, pictures).paint(state, kMaskSize);
    const SkinEntry& stop = layout.mainEntries[52];
    const QColor knob(pictures.colour("dpi_slider.jpg"));
    EXPECT_EQ(QColor(image.pixel(stop.x + 7, stop.y)), knob);
    EXPECT_EQ(QColor(image.pixel(stop.x + 7 + stop.width - 1, stop.y + stop.height - 1)), knob);
    EXPECT_NE(QColor(image.pixel(stop.x + 6, stop.y)), knob);
    // Level 1's previous stop no longer carries a knob.
    EXPECT_NE(QColor(image.pixel(layout.mainEntries[51].x + 7, layout.mainEntries[51].y)), knob);
}

TEST_F(PainterTest, ClippedPaintDrawsTheSamePixelsInsideTheClipOnly)
{
    MainPaintState state = baseline();
    state.driverEngaged = false;
    state.blinkButton = 2;
    state.blinkOn = true;
    const QImage whole = MainPainter(layout, pictures).paint(state, kMaskSize);
    const QRect prompt = toQRect(layout.mainEntries[1]);
    const QRegion clip = QRegion(prompt) + QRegion(cellCorner(40).x(), cellCorner(40).y(), 3, 3);
    const QImage part = MainPainter(layout, pictures).paint(state, kMaskSize, clip);
    ASSERT_EQ(part.size(), whole.size());
    int inside = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (clip.contains(QPoint(x, y))) {
                ++inside;
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
            } else {
                ASSERT_EQ(QColor(part.pixel(x, y)), QColor(Qt::black)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 0);
}

TEST_F(PainterTest, OutOfRangeStateDrawsNothingOutsideTheLists)
{
    MainPaintState state = baseline();
    state.mainHover = 200;
    state.settings.DPI_LEVEL = 40;
    state.companions.dpiChoice = {-5, 999, 0, 70};
    state.driverEngaged = false;
    state.blinkButton = 90;
    state.currentProfile = -100;
    state.settings.K1 = 1000;
    state.settings.K2 = -7;
    const QImage image = MainPainter(layout, pictures).paint(state, kMaskSize);
    EXPECT_EQ(image.size(), kMaskSize);
    state.page = UiPage::Color;
    state.settings.LED_STATUS = 200;
    EXPECT_EQ(MainPainter(layout, pictures).paint(state, kMaskSize).size(), kMaskSize);
}

TEST_F(PainterTest, TextColours)
{
    MainPaintState state = baseline();
    state.settings.K1 = 5;
    const QRect label(layout.mainEntries[17].x, layout.mainEntries[17].y, 20, 20);
    const QRect statusRow(0, 0, kMaskSize.width(), 20);

    QImage image = MainPainter(layout, pictures).paint(state, kMaskSize);
    EXPECT_GT(countPixels(image, statusRow, qRgb(255, 255, 0)), 0) << "status line is yellow";
    EXPECT_GT(countPixels(image, label, qRgb(255, 255, 255)), 0) << "labels are white";
    EXPECT_EQ(countPixels(image, label, qRgb(255, 0, 0)), 0);

    state.mainHover = 17;
    image = MainPainter(layout, pictures).paint(state, kMaskSize);
    EXPECT_GT(countPixels(image, label, qRgb(255, 0, 0)), 0) << "the pointed-at label is red";

    state.settings.K1 = 0; // no function: no text at all
    state.mainHover = 255;
    image = MainPainter(layout, pictures).paint(state, kMaskSize);
    EXPECT_EQ(countPixels(image, label, qRgb(255, 255, 255)), 0);
}

TEST_F(PainterTest, MissingPicturesStillDrawTexts)
{
    pictures.images.clear();
    MainPaintState state = baseline();
    const QImage image = MainPainter(layout, pictures).paint(state, kMaskSize);
    EXPECT_EQ(QColor(image.pixel(cellCorner(24))), QColor(Qt::black));
    EXPECT_GT(countPixels(image, QRect(0, 0, kMaskSize.width(), 20), qRgb(255, 255, 0)), 0);
}

TEST(DriverPrompt, Texts)
{
    EXPECT_EQ(driverPrompt(true, 3, true), QStringLiteral("驱动运行中..."));
    EXPECT_EQ(driverPrompt(false, 3, true), QStringLiteral("配置完成，请点击鼠标第[3]键运行驱动"));
    EXPECT_EQ(driverPrompt(false, 3, false), QStringLiteral("配置完成，请点击鼠标第[ ]键运行驱动"));
}

TEST(ButtonLabel, NamesByCode)
{
    const SkinLayout layout = tinyLayout();
    std::array<std::string, kMacroSlotCount> macros;
    macros[0] = "first";
    macros[2] = "宏二";
    macros[11] = "last";
    const struct {
        std::int32_t code;
        const char* label;
    } cases[] = {{0, ""},       {1, "fn1"},   {17, "fn17"},    {40, "fn40"},
                 {41, "first"}, {43, "宏二"}, {52, "last"},    {53, ""},
                 {54, ""},      {-1, ""},     {INT32_MIN, ""}, {INT32_MAX, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(buttonLabel(layout, macros, c.code), QString::fromUtf8(c.label)) << c.code;
}

TEST(DpiReadout, Steps)
{
    const struct {
        int step;
        const char* text;
    } cases[] = {{0, "3200"}, {1, "1200"}, {2, "1600"},  {3, "2000"},
                 {4, "2400"}, {7, "1200"}, {-1, "1200"}, {255, "1200"}};
    for (const auto& c : cases)
        EXPECT_EQ(dpiReadout(c.step), QString::fromLatin1(c.text)) << c.step;
}

} // namespace
