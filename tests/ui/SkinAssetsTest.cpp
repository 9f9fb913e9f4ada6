// The skin the build generates: it loads without a message, every area the window uses has a
// place on its pictures, and the factory data files are well formed.
#include "platform/IniFile.h"
#include "profiles/Decimal.h"
#include "ui/SkinImages.h"
#include "ui/SkinReader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace virevur;

namespace
{

const QString kSkinsDir = QStringLiteral(VIREVUR_TEST_SKIN_DIR);
const QString kAppDir = QStringLiteral(VIREVUR_TEST_APP_DIR);

class RecordingWindow : public WindowPort
{
public:
    std::vector<std::string> messages;
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void requestRepaint() override {}
};

QImage picture(const char* name)
{
    return QImage(kSkinsDir + '/' + QString::fromUtf8(name));
}

class GeneratedSkin : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RecordingWindow window;
        int closes = 0;
        SkinReader reader(window, [&] { ++closes; });
        reader.loadLayout(kSkinsDir.toStdString(), s_layout);
        reader.loadWarningLayout(kSkinsDir.toStdString(), s_layout);
        s_messages = window.messages;
        s_closes = closes;
    }
    static SkinLayout s_layout;
    static std::vector<std::string> s_messages;
    static int s_closes;
};
SkinLayout GeneratedSkin::s_layout;
std::vector<std::string> GeneratedSkin::s_messages;
int GeneratedSkin::s_closes = 0;

bool nonEmpty(const SkinEntry& e)
{
    return e.width > 0 && e.height > 0;
}

template <std::size_t N>
void expectNoOverlap(const std::array<SkinEntry, N>& entries, int last, const char* list)
{
    for (int i = 0; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j)
            EXPECT_FALSE(toQRect(entries[i]).intersects(toQRect(entries[j])))
                << list << " entries " << i << " and " << j << " overlap";
}

} // namespace

TEST_F(GeneratedSkin, LoadsWithoutAMessage)
{
    EXPECT_TRUE(s_messages.empty()) << s_messages.front();
    EXPECT_EQ(s_closes, 0);
}

TEST_F(GeneratedSkin, EveryAreaTheWindowUsesHasAPlace)
{
    for (int i = 0; i <= 75; ++i)
        EXPECT_TRUE(nonEmpty(s_layout.mainEntries[i])) << "main entry " << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(nonEmpty(s_layout.colorEntries[i])) << "colour entry " << i;
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(nonEmpty(s_layout.advancedEntries[i])) << "advanced entry " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(nonEmpty(s_layout.warningEntries[i])) << "warning entry " << i;
    for (const SkinRect* rect : {&s_layout.repeatCountEditRect, &s_layout.macroNameEditRect,
                                 &s_layout.macroListRect, &s_layout.eventListRect})
        EXPECT_FALSE(toQRect(*rect).isEmpty());
    for (int code = 1; code <= 40; ++code)
        EXPECT_FALSE(s_layout.functionNames[code].empty()) << "function " << code;
    EXPECT_EQ(s_layout.functionNames[1], "左键");
    EXPECT_EQ(s_layout.functionNames[6], "DPI循环");
    EXPECT_TRUE(s_layout.functionNames[0].empty());
    // Texts the painter draws as they stand.
    EXPECT_EQ(s_layout.mainEntries[3].text, "应用");
    EXPECT_EQ(s_layout.warningEntries[0].text, "确定");
}

TEST_F(GeneratedSkin, AreasThatAnswerThePointerDoNotOverlap)
{
    expectNoOverlap(s_layout.mainEntries, 64, "main");
    expectNoOverlap(s_layout.colorEntries, 3, "colour");
    expectNoOverlap(s_layout.advancedEntries, 6, "advanced");
    expectNoOverlap(s_layout.warningEntries, 1, "warning");
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 3; ++j)
            EXPECT_FALSE(
                toQRect(s_layout.mainEntries[i]).intersects(toQRect(s_layout.colorEntries[j])));
        for (int j = 0; j <= 6; ++j)
            EXPECT_FALSE(
                toQRect(s_layout.mainEntries[i]).intersects(toQRect(s_layout.advancedEntries[j])));
    }
}

TEST_F(GeneratedSkin, PicturesShareTheirScreensSizeAndHoldEveryArea)
{
    const QImage mask = picture("main_mask.jpg");
    ASSERT_FALSE(mask.isNull());
    EXPECT_LE(mask.width(), 800);
    EXPECT_LE(mask.height(), 640);
    for (const char* name :
         {"main_normal.jpg", "main_over.jpg", "main_down.jpg", "advanced_normal.jpg",
          "advanced_over.jpg", "advanced_down.jpg", "color_normal_pink.jpg", "color_over_red.jpg",
          "color_down_purple.jpg", "color_over_blue.jpg", "color_normal_gray.jpg"})
        EXPECT_EQ(picture(name).size(), mask.size()) << name;

    const MainWindowShape shape = buildMainWindowShape(mask, s_layout);
    ASSERT_TRUE(shape.valid);
    auto inside = [&](const QRect& r) { return (QRegion(r) - shape.windowShape).isEmpty(); };
    for (int i = 0; i <= 75; ++i)
        EXPECT_TRUE(inside(toQRect(s_layout.mainEntries[i]))) << "main entry " << i;
    for (const auto& e : s_layout.colorEntries)
        EXPECT_TRUE(inside(toQRect(e)));
    for (const auto& e : s_layout.advancedEntries)
        EXPECT_TRUE(inside(toQRect(e)));
    // The three controls cut out of the advanced page's repaint area lie on dark pixels.
    for (const SkinRect* rect :
         {&s_layout.macroNameEditRect, &s_layout.eventListRect, &s_layout.macroListRect}) {
        EXPECT_TRUE(inside(toQRect(*rect)));
        EXPECT_FALSE(shape.paintRegion.intersects(toQRect(*rect)));
    }
    EXPECT_TRUE(shape.paintRegion.contains(toQRect(s_layout.repeatCountEditRect).center()));

    // The knob covers every DPI stop from where it lands, seven pixels right of the stop's left
    // edge, to the stop's right edge.
    const QImage knob = picture("dpi_slider.jpg");
    for (int i = 45; i <= 64; ++i) {
        EXPECT_GE(knob.width(), s_layout.mainEntries[i].width - 7);
        EXPECT_GE(knob.height(), s_layout.mainEntries[i].height);
    }
}

// The program draws a level's knob over a copy of the chosen stop's size, seven pixels right of
// the stop (as much of it as the picture has): every pixel of a knob, wherever it lands, lies
// on a stop of its row, so a press on a knob chooses a stop and never drags the window.
TEST_F(GeneratedSkin, EveryKnobLiesOnTheStopsOfItsRow)
{
    const QImage knob = picture("dpi_slider.jpg");
    ASSERT_FALSE(knob.isNull());
    for (int level = 0; level < 4; ++level) {
        QRegion row;
        for (int step = 0; step < 5; ++step)
            row += toQRect(s_layout.mainEntries[std::size_t(45 + 5 * level + step)]);
        for (int step = 0; step < 5; ++step) {
            const QRect stop = toQRect(s_layout.mainEntries[std::size_t(45 + 5 * level + step)]);
            const QRect drawn(stop.x() + 7, stop.y(), std::min(stop.width(), knob.width()),
                              std::min(stop.height(), knob.height()));
            EXPECT_EQ(QRegion(drawn).subtracted(row), QRegion())
                << "level " << level << " step " << step << ": knob at " << drawn.x() << ".."
                << drawn.right() << ", row ends at " << row.boundingRect().right();
        }
    }
}

TEST_F(GeneratedSkin, PickersAndWarningTakeTheirSizeFromTheirMasks)
{
    const QImage menuMask = picture("menu_mask.jpg");
    const PickerGeometry menu = pickerGeometry(menuMask.size(), kMainPickerBands, 10);
    EXPECT_GT(menu.itemHeight, 0);
    for (const char* name : {"menu_normal.jpg", "menu_over.jpg", "menu_down.jpg"}) {
        EXPECT_GE(picture(name).width(), menu.itemWidth) << name;
        EXPECT_GE(picture(name).height(), menu.listHeight) << name;
    }
    const QImage subMask = picture("advanced menu_mask.jpg");
    const PickerGeometry sub = pickerGeometry(subMask.size(), kSubPickerBands, 12);
    EXPECT_EQ(sub.itemHeight, menu.itemHeight); // sub-lists end level with their item
    for (const char* name :
         {"advanced menu_normal.jpg", "advanced menu_over.jpg", "advanced menu_down.jpg"}) {
        EXPECT_GE(picture(name).width(), sub.itemWidth) << name;
        EXPECT_GE(picture(name).height(), sub.listHeight) << name;
    }

    const MaskShape warning = buildMaskShape(kSkinsDir + "/warning_mask.bmp");
    ASSERT_TRUE(warning.valid);
    EXPECT_EQ(picture("warning_normal.jpg").size(), QSize(warning.width, warning.height));
    EXPECT_EQ(picture("warning_over.jpg").size(), QSize(warning.width, warning.height));
    for (const auto& e : s_layout.warningEntries)
        EXPECT_TRUE((QRegion(toQRect(e)) - warning.region).isEmpty());
}

TEST(GeneratedData, FactoryMacrosAreWholeRecords)
{
    for (const QString& file : {kSkinsDir + "/defMacro.dat", kAppDir + "/Macro.dat"}) {
        const IniDocument macros = IniDocument::load(file.toStdString());
        const int count = parseDecimal(macros.read("Macros", "macroNum", 3));
        EXPECT_GE(count, 3) << file.toStdString();
        EXPECT_LE(count, 12);
        for (int i = 0; i < count; ++i) {
            const std::string record = macros.read("Macros", formatDecimal(i), 4000);
            ASSERT_EQ(record.size(), 3192u) << "macro " << i;
            EXPECT_EQ(record.find_first_not_of("0123456789"), std::string::npos);
            const int events = parseDecimal(record.substr(43 * 3, 3));
            EXPECT_GT(events, 0);
            EXPECT_LE(events, 216);
        }
        // "复制粘贴" as UTF-16LE code units: 0x590D 0x5236 0x7C98 0x8D34, then the terminator.
        EXPECT_EQ(macros.read("Macros", "0", 4000).substr(0, 30), "013089054082152124052141000000");
        // The rapid-fire macro: repeat mode 1, count 5 (low byte first), two events, then each
        // event as code, action, delay low, delay high: left button down 30 ms, up 70 ms.
        const std::string burst = macros.read("Macros", "3", 4000);
        EXPECT_EQ(burst.substr(40 * 3, 12), "001005000002");
        EXPECT_EQ(burst.substr(44 * 3, 24), "240001030000240002070000");
        EXPECT_EQ(burst.substr(52 * 3), std::string(3192 - 52 * 3, '0'));
    }
}

TEST(GeneratedData, FactoryProfilesKeepTheirRules)
{
    const auto config = IniDocument::load((kAppDir + "/config.ini").toStdString());
    EXPECT_EQ(config.read("Init", "CurConfig", 5), "1");
    std::vector<std::string> sections;
    for (int slot = 1; slot <= 6; ++slot)
        sections.push_back("Config" + formatDecimal(slot));
    for (int slot = 2; slot <= 5; ++slot)
        sections.push_back("CfgReset" + formatDecimal(slot));
    for (const std::string& section : sections) {
        ASSERT_TRUE(config.hasSection(section)) << section;
        bool leftClick = false;
        for (int n = 1; n <= 7; ++n)
            leftClick |= parseDecimal(config.read(section, "K" + formatDecimal(n), 5)) == 1;
        EXPECT_TRUE(leftClick) << section;
        const int level = parseDecimal(config.read(section, "DPI_LEVEL", 5));
        ASSERT_GE(level, 0);
        ASSERT_LE(level, 3);
        EXPECT_EQ(config.read(section, "DPI_SET_EN" + formatDecimal(level + 1), 10), "1")
            << section;
        for (int j = 1; j <= 4; ++j) {
            const int step = parseDecimal(config.read(section, "DPI_SET" + formatDecimal(j), 10));
            EXPECT_TRUE(step >= 0 && step <= 4) << section;
        }
        const int led = parseDecimal(config.read(section, "LED_STATUS", 5));
        EXPECT_TRUE(led >= 0 && led <= 3) << section;
    }
    // Profile 1 is the mouse's own factory setting.
    EXPECT_EQ(config.read("Config1", "K4", 5), "17");
    EXPECT_EQ(config.read("Config1", "DPI_SET4", 10), "0");
}
