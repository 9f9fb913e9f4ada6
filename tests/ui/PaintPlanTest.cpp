#include "ui/PaintPlan.h"
#include "tests/ui/TinyLayout.h"
#include "ui/MaskShapeRects.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace virevur;
using virevur::test::cellEntry;
using virevur::test::kCell;
using virevur::test::tinyLayout;

namespace
{

MainPaintState baseline()
{
    MainPaintState state;
    state.currentProfile = 1;
    state.settings.DPI_SET_EN1 = 1;
    state.companions.dpiChoice = {46, 51, 56, 61};
    state.companions.appliedDpi = {1, 1, 1, 1};
    state.driverEngaged = true;
    return state;
}

// The picture a point of the page shows after the plan's copies: the last copy over it.
std::string pictureAt(const PaintPlan& plan, int x, int y)
{
    std::string shown = "black";
    for (const PictureCopy& copy : plan.copies) {
        if (copy.wholePicture ||
            (copy.x <= x && x < copy.x + copy.width && copy.y <= y && y < copy.y + copy.height))
            shown = copy.picture;
    }
    return shown;
}

std::string pictureOfCell(const PaintPlan& plan, int cell)
{
    return pictureAt(plan, (cell % 10) * kCell + 1, (cell / 10) * kCell + 1);
}

const TextPlacement* textIn(const PaintPlan& plan, int x, int y)
{
    for (const TextPlacement& text : plan.texts)
        if (text.x == x && text.y == y)
            return &text;
    return nullptr;
}

struct CellCase {
    const char* what;
    std::function<void(MainPaintState&)> change;
    int cell;
    const char* picture;
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.what;
}

class MainPagePlan : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(MainPagePlan, CellShowsTheRightPicture)
{
    const CellCase& c = GetParam();
    MainPaintState state = baseline();
    if (c.change)
        c.change(state);
    EXPECT_EQ(pictureOfCell(planMainPage(tinyLayout(), state), c.cell), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    States, MainPagePlan,
    ::testing::Values(CellCase{"nothing pointed at: an ordinary entry is the normal picture",
                               nullptr, 25, "main_normal.jpg"},
                      CellCase{"the pointed-at entry lights", [](auto& s) { s.mainHover = 25; }, 25,
                               "main_over.jpg"},
                      CellCase{"and shows pressed while the button is held",
                               [](auto& s) {
                                   s.mainHover = 25;
                                   s.pointerDown = true;
                               },
                               25, "main_down.jpg"},
                      CellCase{"the wheel state wins over the hover",
                               [](auto& s) {
                                   s.mainHover = 32;
                                   s.settings.WHEEL_STATUS = 0;
                               },
                               32, "main_down.jpg"},
                      CellCase{"the profile tab wins over the hover",
                               [](auto& s) { s.mainHover = 4; }, 4, "main_down.jpg"},
                      CellCase{"the page tab", nullptr, 9, "main_down.jpg"},
                      CellCase{"an enabled level", nullptr, 27, "main_down.jpg"},
                      CellCase{"a disabled level", nullptr, 28, "main_normal.jpg"},
                      CellCase{"the prompt's button in the light phase",
                               [](auto& s) {
                                   s.driverEngaged = false;
                                   s.blinkButton = 3;
                                   s.blinkOn = true;
                               },
                               71, "main_over.jpg"},
                      CellCase{"the prompt's button in the dark phase",
                               [](auto& s) {
                                   s.driverEngaged = false;
                                   s.blinkButton = 3;
                               },
                               71, "main_down.jpg"},
                      CellCase{"the advanced page's record button while recording",
                               [](auto& s) {
                                   s.page = UiPage::Advanced;
                                   s.recording = true;
                               },
                               44, "advanced_down.jpg"},
                      CellCase{"the LED preview when dark",
                               [](auto& s) {
                                   s.page = UiPage::Color;
                                   s.ledPreviewDark = true;
                               },
                               31, "color_normal_gray.jpg"},
                      CellCase{"the LED preview at level 0",
                               [](auto& s) {
                                   s.page = UiPage::Color;
                                   s.ledPreviewLevel = 0;
                               },
                               31, "color_over_blue.jpg"},
                      CellCase{"the LED preview at level 1 stays normal",
                               [](auto& s) {
                                   s.page = UiPage::Color;
                                   s.ledPreviewLevel = 1;
                               },
                               31, "color_normal_pink.jpg"}));

TEST(MainPagePlanKnob, SitsSevenPixelsRightOfItsStopFromTheKnobsCorner)
{
    MainPaintState state = baseline();
    state.companions.dpiChoice[1] = 52; // level 1, step 2
    const PaintPlan plan = planMainPage(tinyLayout(), state);
    const SkinEntry stop = cellEntry(52);
    const PictureCopy knob{"dpi_slider.jpg", stop.x + 7, stop.y, 0, 0, kCell, kCell, false};
    EXPECT_NE(std::find(plan.copies.begin(), plan.copies.end(), knob), plan.copies.end());

    // A choice outside the level's own stops draws no knob for it.
    state.companions.dpiChoice = {60, 0, 0, 0};
    const PaintPlan stale = planMainPage(tinyLayout(), state);
    EXPECT_EQ(std::count_if(stale.copies.begin(), stale.copies.end(),
                            [](const PictureCopy& c) { return c.picture == "dpi_slider.jpg"; }),
              0);
}

TEST(MainPagePlanTexts, StatusLineLabelsAndReadout)
{
    const SkinLayout layout = tinyLayout();
    MainPaintState state = baseline();
    state.driverEngaged = false;
    state.blinkButton = 4;
    state.blinkOn = true;
    state.settings.K3 = 43;
    state.macroNames[2] = "连发";
    state.mainHover = 19;
    PaintPlan plan = planMainPage(layout, state);

    const TextPlacement* status = textIn(plan, cellEntry(1).x, cellEntry(1).y);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, "配置完成，请点击鼠标第[4]键运行驱动");
    EXPECT_EQ(status->colour, kYellowText);

    const TextPlacement* label = textIn(plan, cellEntry(19).x, cellEntry(19).y);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "连发");
    EXPECT_EQ(label->align, TextPlacement::Align::LeftInset);
    EXPECT_EQ(label->colour, kRedText);
    // A button with code 0 has no label at all.
    EXPECT_EQ(textIn(plan, cellEntry(17).x, cellEntry(17).y), nullptr);

    state.blinkOn = false;
    EXPECT_EQ(textIn(planMainPage(layout, state), 20, 0)->text,
              "配置完成，请点击鼠标第[ ]键运行驱动");

    state.page = UiPage::Color;
    state.settings.DPI_LEVEL = 1;
    state.companions.appliedDpi[1] = 7; // unknown steps read 1200
    plan = planMainPage(layout, state);
    const TextPlacement* readout = textIn(plan, cellEntry(29).x, cellEntry(29).y);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->text, "1200");
}

TEST(MainPagePlanTexts, AnotherLanguagesPromptKeepsItsNumberPlace)
{
    MainWindowTexts english;
    english.promptWaiting = "Click button [%1] of the mouse";
    EXPECT_EQ(driverPromptText(english, false, 6, true), "Click button [6] of the mouse");
    EXPECT_EQ(driverPromptText(english, true, 6, true), english.driverRunning);
}

TEST(TextPlacementTest, CentringCutsHalvesTowardZero)
{
    TextPlacement text{TextPlacement::Align::Centred, 10, 20, 10, 9, "x", kWhiteText};
    EXPECT_EQ(text.left(5), 12); // 10 + 5 / 2
    EXPECT_EQ(text.left(15), 8); // 10 + (-5) / 2 = 10 - 2, not 10 - 3
    EXPECT_EQ(text.top(4), 22);  // 20 + 5 / 2
    EXPECT_EQ(text.top(14), 18); // 20 + (-5) / 2
    text.align = TextPlacement::Align::LeftInset;
    EXPECT_EQ(text.left(500), 15);
}

TEST(PickerListPlan, HoverBandAndTexts)
{
    const PickerGeometry geometry = pickerGeometry(180, 305, 10, 10);
    const std::vector<std::string> items{"a", "b", "c"};
    PaintPlan plan = planPickerList(kMainPickerPictures, geometry, 3, false, items);
    EXPECT_EQ(pictureAt(plan, 5, 2 * 30 + 1), "menu_over.jpg");
    EXPECT_EQ(pictureAt(plan, 5, 30 + 1), "menu_normal.jpg");
    ASSERT_EQ(plan.texts.size(), 3u);
    EXPECT_EQ(plan.texts[2].colour, kRedText);
    EXPECT_EQ(plan.texts[0].colour, kWhiteText);
    EXPECT_EQ(plan.texts[2].y, 60);

    plan = planPickerList(kSubPickerPictures, geometry, 3, true, items);
    EXPECT_EQ(pictureAt(plan, 5, 2 * 30 + 1), "advanced menu_down.jpg");

    // The band below the last item lights but no text turns red.
    plan = planPickerList(kMainPickerPictures, geometry, 11, false, items);
    for (const TextPlacement& text : plan.texts)
        EXPECT_EQ(text.colour, kWhiteText);

    // A list without items draws nothing.
    EXPECT_TRUE(planPickerList(kSubPickerPictures, pickerGeometry(180, 360, 12, 0), 255, false, {})
                    .copies.empty());
}

TEST(WarningPlan, HoveredAreaLightsAndEveryTextIsRed)
{
    std::array<SkinEntry, 3> entries{SkinEntry{10, 80, 60, 20, "确定"},
                                     SkinEntry{100, 80, 60, 20, "取消"},
                                     SkinEntry{0, 0, 300, 60, "警告"}};
    PaintPlan plan = planWarning(entries, 300, 120, 2);
    ASSERT_FALSE(plan.copies.empty());
    EXPECT_EQ(plan.copies[0], (PictureCopy{"warning_normal.jpg", 0, 0, 0, 0, 300, 120, false}));
    EXPECT_EQ(pictureAt(plan, 101, 81), "warning_over.jpg");
    EXPECT_EQ(pictureAt(plan, 11, 81), "warning_normal.jpg");
    ASSERT_EQ(plan.texts.size(), 3u);
    for (const TextPlacement& text : plan.texts)
        EXPECT_EQ(text.colour, kRedText);
    EXPECT_TRUE(planWarning(entries, 0, 120, 1).copies.empty());
}

// ---- the mask rule ----

std::uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

bool covered(const std::vector<MaskRect>& rects, int x, int y)
{
    int hits = 0;
    for (const MaskRect& r : rects)
        hits += r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height;
    EXPECT_LE(hits, 1) << "rectangles overlap at " << x << "," << y;
    return hits == 1;
}

struct PixelRule {
    int r, g, b;
    bool kept;
};

class MaskPixelRule : public ::testing::TestWithParam<PixelRule>
{
};

TEST_P(MaskPixelRule, LightPixelsAreCutDarkOnesKept)
{
    const PixelRule c = GetParam();
    std::vector<std::uint32_t> pixels(9, rgb(0, 0, 0));
    pixels[4] = rgb(c.r, c.g, c.b);
    EXPECT_EQ(covered(maskShapeRects(pixels.data(), 3, 3, 3), 1, 1), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, MaskPixelRule,
    ::testing::Values(PixelRule{101, 101, 101, false}, PixelRule{100, 255, 255, true},
                      PixelRule{255, 100, 255, true}, PixelRule{255, 255, 100, true},
                      PixelRule{255, 255, 255, false}, PixelRule{0, 0, 0, true}));

TEST(MaskShapeRectsTest, AllLightIsEmptyAllDarkIsOneRectangle)
{
    std::vector<std::uint32_t> white(40 * 30, rgb(255, 255, 255));
    EXPECT_TRUE(maskShapeRects(white.data(), 40, 30, 40).empty());
    std::vector<std::uint32_t> black(40 * 30, rgb(0, 0, 0));
    EXPECT_EQ(maskShapeRects(black.data(), 40, 30, 40),
              (std::vector<MaskRect>{MaskRect{0, 0, 40, 30}}));
    EXPECT_TRUE(maskShapeRects(nullptr, 40, 30, 40).empty());
}

TEST(MaskShapeRectsTest, MatchesThePixelRuleOnRandomMasksWithPaddedRows)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const int width = 1 + static_cast<int>(random() % 37);
        const int height = 1 + static_cast<int>(random() % 23);
        const int stride = width + 3; // rows padded, as bitmaps are
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride * height),
                                          rgb(255, 255, 255));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y * stride + x)] =
                    random() % 3 == 0 ? rgb(255, 255, 255) : rgb(0, 100, 200);
        const std::vector<MaskRect> rects = maskShapeRects(pixels.data(), width, height, stride);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(covered(rects, x, y),
                          !isLightMaskPixel(pixels[static_cast<std::size_t>(y * stride + x)]))
                    << "round " << round << " at " << x << "," << y;
        for (const MaskRect& r : rects)
            ASSERT_LE(r.x + r.width, width);
    }
}

} // namespace
