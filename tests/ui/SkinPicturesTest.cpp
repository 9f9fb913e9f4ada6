// The default skin's state pictures differ only inside the areas the program copies from them:
// anything drawn outside an area would never show, or would show in the wrong state.
#include "ProgramIcon.h"
#include "SkinDesign.h"
#include "SkinPainter.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace skingen;

namespace
{

QRegion areasOf(const Screen& screen, int lastKey)
{
    QRegion region;
    for (const Area& area : screen.areas)
        if (area.key <= lastKey)
            region += area.rect;
    return region;
}

// Pixels outside copied areas that differ between two pictures of one screen.
int differencesOutside(const QImage& a, const QImage& b, const QRegion& areas)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !areas.contains(QPoint(x, y)))
                ++count;
    return count;
}

// The pixel centre of a set of pixels, in the continuous coordinates of QRectF (pixel (x, y)
// covers x .. x + 1), to compare with the centre of an area.
QPointF centreOf(const std::vector<QPoint>& pixels)
{
    QPointF sum;
    for (const QPoint& p : pixels)
        sum += QPointF(p) + QPointF(0.5, 0.5);
    return sum / static_cast<qreal>(pixels.size());
}

bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5;
}

} // namespace

struct PageCase {
    const char* name;
    std::function<QImage(State)> paint;
    std::function<QRegion()> areas;
};

class StatePicturesTest : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(StatePicturesTest, DifferOnlyInsideAreas)
{
    const QImage normal = GetParam().paint(State::Normal);
    const QImage over = GetParam().paint(State::Over);
    const QImage down = GetParam().paint(State::Down);
    ASSERT_EQ(normal.size(), over.size());
    ASSERT_EQ(normal.size(), down.size());
    const QRegion areas = GetParam().areas();
    EXPECT_EQ(differencesOutside(normal, over, areas), 0);
    EXPECT_EQ(differencesOutside(normal, down, areas), 0);
    // And each state is visible somewhere.
    EXPECT_NE(normal, over);
    EXPECT_NE(normal, down);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultSkin, StatePicturesTest,
    ::testing::Values(
        PageCase{"Main", paintMainPage, [] { return areasOf(design().main, 79); }},
        PageCase{"Advanced", paintAdvancedPage,
                 [] { return areasOf(design().main, 16) + areasOf(design().advanced, 13); }},
        PageCase{"Colour", [](State s) { return paintColorPage(s, ledColour(1), true); },
                 [] { return areasOf(design().main, 16) + areasOf(design().color, 11); }},
        PageCase{"Warning", paintWarning, [] { return areasOf(design().warning, 2); }}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(LedPreviewPictures, DifferOnlyInThePreviewArea)
{
    const QRegion preview(areaOf(design().color, 11).rect);
    const QImage pink = paintColorPage(State::Normal, ledColour(1), true);
    EXPECT_EQ(differencesOutside(pink, paintColorPage(State::Normal, ledColour(0), true), preview),
              0);
    EXPECT_EQ(differencesOutside(pink, paintColorPage(State::Normal, ledOff, false), preview), 0);
}

TEST(PickerPictures, StatesDifferOnlyInsideTheBands)
{
    for (bool sub : {false, true}) {
        const QImage normal = paintPicker(State::Normal, sub);
        const QSize size = sub ? design().subPicker : design().mainPicker;
        ASSERT_EQ(normal.size(), size);
        const int bands = sub ? 12 : 10;
        const QRegion items(0, 0, size.width(), bands * design().pickerItemHeight);
        EXPECT_EQ(differencesOutside(normal, paintPicker(State::Over, sub), items), 0);
        EXPECT_EQ(differencesOutside(normal, paintPicker(State::Down, sub), items), 0);
    }
}

// The round marks of the DPI rows (stops, colour dots, level rings) must fit inside their areas
// in every state: the program copies exactly the area, so a halo that reaches the area's edge is
// shown cut flat. Nothing of such a mark may touch the area's outermost rows and columns.
TEST(MainPagePictures, RoundMarksFitInsideTheirAreas)
{
    const QImage normal = paintMainPage(State::Normal);
    for (State state : {State::Over, State::Down}) {
        const QImage picture = paintMainPage(state);
        for (const Area& area : design().main.areas) {
            if (area.look != Look::Stop && area.look != Look::Swatch && area.look != Look::Radio)
                continue;
            const QRect r = area.rect;
            int touched = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const bool edge =
                        x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
                    if (edge && normal.pixel(x, y) != picture.pixel(x, y))
                        ++touched;
                }
            EXPECT_EQ(touched, 0) << "area " << area.key << " in state " << static_cast<int>(state);
        }
    }
}

// What the program draws on a DPI stop, the knob of the level and the stop's mark in every
// state, lies inside the stop and centred on the stop's first knob width (all of it but on the
// last, wider stop of a row), and the stops of a row touch: a press on anything drawn along a
// row chooses a stop and never falls through to a window drag.
TEST(MainPagePictures, StopsTouchAndCarryKnobAndMarksCentred)
{
    const Design& d = design();
    const QImage knob = paintKnob();
    // The knob's own pixels: where it differs from the plain track its last column shows.
    std::vector<QPoint> knobPixels;
    for (int y = 0; y < knob.height(); ++y)
        for (int x = 0; x < knob.width(); ++x)
            if (knob.pixel(x, y) != knob.pixel(knob.width() - 1, y))
                knobPixels.push_back({x, y});
    ASSERT_FALSE(knobPixels.empty());
    const QImage normal = paintMainPage(State::Normal);
    const QImage states[] = {paintMainPage(State::Over), paintMainPage(State::Down)};

    for (int k = 0; k < 4; ++k) {
        std::vector<QRect> stops;
        for (int step = 0; step < 5; ++step)
            stops.push_back(areaOf(d.main, 45 + 5 * k + step).rect);
        std::sort(stops.begin(), stops.end(),
                  [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            EXPECT_EQ(stops[i].right() + 1, stops[i + 1].left()) << "level " << k << " stop " << i;
            EXPECT_EQ(stops[i].top(), stops[i + 1].top());
            EXPECT_EQ(stops[i].height(), stops[i + 1].height());
        }
        for (const QRect& stop : stops) {
            std::vector<QPoint> placed;
            for (const QPoint& p : knobPixels)
                placed.push_back(stop.topLeft() + QPoint(kKnobOffset, 0) + p);
            const auto outside = std::count_if(placed.begin(), placed.end(),
                                               [&](const QPoint& p) { return !stop.contains(p); });
            EXPECT_EQ(outside, 0) << "knob pixels off level " << k << "'s stop at " << stop.x();
            EXPECT_TRUE(near(centreOf(placed), stopMarkCentre(stop))) << "knob at " << stop.x();
        }

        // Marks: where the pointed-at and selected pictures differ from the plain one along the
        // row (the level's selector ring lies more than ten pixels to the left).
        const QRect band =
            QRect(stops.front().topLeft(), stops.back().bottomRight()).adjusted(-10, -10, 10, 10);
        for (const QImage& picture : states) {
            std::vector<std::vector<QPoint>> marks(stops.size());
            int outside = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x) {
                    if (picture.pixel(x, y) == normal.pixel(x, y))
                        continue;
                    const auto stop = std::find_if(stops.begin(), stops.end(), [&](const QRect& r) {
                        return r.contains(x, y);
                    });
                    if (stop == stops.end())
                        ++outside;
                    else
                        marks[static_cast<std::size_t>(stop - stops.begin())].push_back({x, y});
                }
            EXPECT_EQ(outside, 0) << "mark pixels between or beside level " << k << "'s stops";
            for (std::size_t i = 0; i < stops.size(); ++i) {
                ASSERT_FALSE(marks[i].empty());
                EXPECT_TRUE(near(centreOf(marks[i]), stopMarkCentre(stops[i])))
                    << "mark of level " << k << " stop at " << stops[i].x();
            }
        }
    }
}

// The program copies the knob over the chosen stop, seven pixels right of the stop's area. The
// knob carries a piece of the track, so wherever it lands its edge columns must continue the
// page's track: a stub of track poking out past the first or last stop shows as a flaw.
TEST(MainPagePictures, KnobContinuesTheTrackAtEveryStop)
{
    const QImage page = paintMainPage(State::Normal);
    const QImage knob = paintKnob();
    for (const Area& area : design().main.areas) {
        if (area.look != Look::Stop)
            continue;
        const QRect r = area.rect;
        // The copy has the stop's size, cut to the picture's.
        ASSERT_EQ(knob.height(), r.height());
        ASSERT_GE(r.width(), knob.width());
        int seams = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x : {0, knob.width() - 1})
                if (knob.pixel(x, y) != page.pixel(r.x() + 7 + x, r.y() + y))
                    ++seams;
        EXPECT_EQ(seams, 0) << "stop " << area.key;
    }
}

TEST(ProgramIconPictures, EverySizeIsATileOnATransparentGround)
{
    for (const int size : kProgramIconSizes) {
        const QImage icon = paintProgramIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size << ": the corner stays clear";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size - size / 8)), 255) << size;
        // The dark tile and the accent mouse on it both show, even at 16 pixels.
        int dark = 0, accent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QColor c = icon.pixelColor(x, y);
                if (c.alpha() == 255 && c.lightness() < 60)
                    ++dark;
                if (c.alpha() == 255 && c.green() > 120 && c.red() < 80)
                    ++accent;
            }
        EXPECT_GT(dark, 0) << size;
        EXPECT_GT(accent, size * size / 8) << size;
    }
}

namespace
{

// Draws in a language for one test; the Chinese default again afterwards.
class EnglishSkin : public ::testing::Test
{
protected:
    void SetUp() override { setSkinLanguage(SkinLanguage::English); }
    void TearDown() override { setSkinLanguage(SkinLanguage::Chinese); }
};

bool hasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

} // namespace

TEST_F(EnglishSkin, SameLayoutOtherTexts)
{
    const Design& english = design();
    setSkinLanguage(SkinLanguage::Chinese);
    const Design& chinese = design();
    setSkinLanguage(SkinLanguage::English);
    ASSERT_NE(&english, &chinese);

    // Every area where the Chinese skin has it: the window reacts in the same places.
    const auto sameScreens = [](const Screen& a, const Screen& b, const char* name) {
        ASSERT_EQ(a.areas.size(), b.areas.size()) << name;
        for (std::size_t i = 0; i < a.areas.size(); ++i) {
            EXPECT_EQ(a.areas[i].key, b.areas[i].key) << name;
            EXPECT_EQ(a.areas[i].rect, b.areas[i].rect) << name << " key " << a.areas[i].key;
            EXPECT_EQ(a.areas[i].text.isEmpty(), b.areas[i].text.isEmpty()) << name;
            EXPECT_FALSE(hasChinese(a.areas[i].text)) << a.areas[i].text.toStdString();
        }
    };
    sameScreens(english.main, chinese.main, "main");
    sameScreens(english.color, chinese.color, "colour");
    sameScreens(english.advanced, chinese.advanced, "advanced");
    sameScreens(english.warning, chinese.warning, "warning");
    ASSERT_EQ(english.functionNames.size(), chinese.functionNames.size());
    for (std::size_t code = 0; code < english.functionNames.size(); ++code) {
        EXPECT_EQ(english.functionNames[code].isEmpty(), chinese.functionNames[code].isEmpty());
        EXPECT_FALSE(hasChinese(english.functionNames[code])) << code;
    }
    EXPECT_EQ(english.functionNames[1], QStringLiteral("Left click"));
}

TEST_F(EnglishSkin, PagesCarryTheirOwnStaticTexts)
{
    // The hints drawn into the main and advanced pages differ; the colour page has none.
    const QImage englishMain = paintMainPage(State::Normal);
    const QImage englishAdvanced = paintAdvancedPage(State::Normal);
    const QImage englishColour = paintColorPage(State::Normal, ledColour(1), true);
    setSkinLanguage(SkinLanguage::Chinese);
    EXPECT_NE(englishMain, paintMainPage(State::Normal));
    EXPECT_NE(englishAdvanced, paintAdvancedPage(State::Normal));
    EXPECT_EQ(englishColour, paintColorPage(State::Normal, ledColour(1), true));
}
