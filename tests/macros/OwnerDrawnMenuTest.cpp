// The owner-drawn menus' model and the main window's key rule.
#include "macros/OwnerDrawnMenu.h"
#include "macros/KeyMessage.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(WyxMenuMeasureTest, EightPixelsPerCharacterTrailingSpacesIncluded)
{
    struct Case {
        WyxMenuEntry entry;
        WyxItemSize size;
    } cases[] = {
        {{"选项前添加    ", -1}, {72, 20}},
        {{"修改延迟", 32780}, {32, 20}},
        {{"左键   ", -1}, {40, 20}},
        {{"Menu_Tray", -1}, {72, 20}},
        {{"", 0}, {0, 1}},             // a separator
        {{"\U0001F5B1", 1}, {16, 20}}, // outside the basic plane: two code units
    };
    for (const Case& c : cases)
        EXPECT_EQ(measureWyxMenuEntry(c.entry), c.size) << c.entry.text;
}

TEST(WyxMenuGradientTest, BlueToCyanInWholeSteps)
{
    const std::vector<Rgb> rows = wyxGradientRows(18);
    ASSERT_EQ(rows.size(), 18u);
    for (int row = 0; row < 18; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)],
                  (Rgb{0, static_cast<std::uint8_t>(14 * row), 255}))
            << row;
    EXPECT_EQ(wyxGradientRows(1), (std::vector<Rgb>{{0, 0, 255}}));
    EXPECT_TRUE(wyxGradientRows(0).empty());
}

TEST(WyxMenuEntriesTest, ThirtyEntriesThenNoRoom)
{
    WyxMenuEntries entries;
    for (int i = 0; i < WyxMenuEntries::kCapacity; ++i)
        ASSERT_NE(entries.add("item", 100 + i), nullptr);
    EXPECT_EQ(entries.add("one too many", 1), nullptr);
    EXPECT_EQ(entries.count(), 30);
    EXPECT_EQ(entries[29].id, 129);
}

TEST(MenuResourceTest, TheEventMenuCarriesTheEditingCommands)
{
    const MenuResource& menu = eventListMenuResource();
    EXPECT_EQ(menu.resourceId, 154);
    ASSERT_EQ(menu.items.size(), 1u);
    const MenuResourceItem& popup = menu.items[0];
    EXPECT_EQ(popup.text, "MENU_CN");
    ASSERT_EQ(popup.items.size(), 4u);
    EXPECT_EQ(popup.items[0].text, "选项前添加    ");
    EXPECT_EQ(popup.items[1].text, "选项后添加 ");
    EXPECT_EQ(popup.items[2].id, 32780);
    EXPECT_EQ(popup.items[3].id, 32781);
    // Left, right, middle; press then release.
    const int firsts[] = {32802, 32809};
    for (int side = 0; side < 2; ++side) {
        const auto& buttons = popup.items[static_cast<std::size_t>(side)].items;
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[0].text, "左键   ");
        for (int b = 0; b < 3; ++b) {
            const auto& actions = buttons[static_cast<std::size_t>(b)].items;
            ASSERT_EQ(actions.size(), 2u);
            EXPECT_EQ(actions[0].text, "按下  ");
            EXPECT_EQ(actions[0].id, firsts[side] + 2 * b);
            EXPECT_EQ(actions[1].text, "释放");
            EXPECT_EQ(actions[1].id, firsts[side] + 2 * b + 1);
        }
    }
    const MenuResource& tray = trayMenuResource();
    EXPECT_EQ(tray.resourceId, 157);
    ASSERT_EQ(tray.items.size(), 1u);
    ASSERT_EQ(tray.items[0].items.size(), 2u);
    EXPECT_EQ(tray.items[0].items[0].text, "显示界面   ");
    EXPECT_EQ(tray.items[0].items[0].id, 32801);
    EXPECT_EQ(tray.items[0].items[1].id, 32800);
}

TEST(WyxMenuModelTest, EveryItemGetsAnEntryInVisitingOrderAndTheFirstPopupOpens)
{
    WyxMenuModel model;
    model.load(eventListMenuResource());
    EXPECT_EQ(model.entries().count(), 0);
    model.makeOwnerDrawn();
    ASSERT_EQ(model.entries().count(), 23);
    const std::pair<const char*, int> order[] = {
        {"MENU_CN", -1}, {"选项前添加    ", -1}, {"左键   ", -1},   {"按下  ", 32802},
        {"释放", 32803}, {"右键", -1},           {"按下  ", 32804}, {"释放", 32805},
        {"中键", -1},    {"按下  ", 32806},      {"释放", 32807},   {"选项后添加 ", -1}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(model.entries()[i].text, order[i].first) << i;
        EXPECT_EQ(model.entries()[i].id, order[i].second) << i;
    }
    const WyxMenuItem* popup = model.popup(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(model.popup(1), nullptr);
    EXPECT_EQ(model.popup(-1), nullptr);
    ASSERT_EQ(popup->items.size(), 4u);
    // Each item refers to its own entry.
    EXPECT_EQ(popup->entry, &model.entries()[0]);
    EXPECT_EQ(popup->items[3].entry, &model.entries()[22]);
    EXPECT_EQ(popup->items[3].entry->text, "删除此项");
    EXPECT_EQ(popup->items[1].items[2].items[1].entry->id, 32814);
}

TEST(WyxMenuModelTest, ItemsShowTheirTextInTheProgramsLanguageAndBeyondThirtyStayOrdinary)
{
    MenuResource big{1, {{"top", -1, {}}}};
    for (int i = 0; i < 31; ++i)
        big.items[0].items.push_back({"item", 100 + i, {}});
    big.items[0].items.push_back({"", 0, {}});
    WyxMenuModel model;
    model.load(big, [](std::string_view text) { return "<" + std::string(text) + ">"; });
    model.makeOwnerDrawn();
    EXPECT_EQ(model.entries().count(), 30);
    const auto& items = model.popup(0)->items;
    EXPECT_EQ(items[0].text, "<item>");
    EXPECT_EQ(items[28].entry->id, 128);
    EXPECT_EQ(items[29].entry, nullptr);
    EXPECT_EQ(items[30].entry, nullptr);
    EXPECT_TRUE(items[31].isSeparator());
}

// The colour each drawing step leaves on a pixel grid, to compare drawings by their result.
std::vector<std::vector<Rgb>> paint(const std::vector<WyxDrawStep>& steps, int width, int height,
                                    Rgb background, Rgb textMark)
{
    std::vector<std::vector<Rgb>> pixels(
        static_cast<std::size_t>(height),
        std::vector<Rgb>(static_cast<std::size_t>(width), background));
    for (const WyxDrawStep& step : steps) {
        if (step.kind == WyxDrawStep::Kind::Text) {
            // Only where the text starts matters here.
            pixels[static_cast<std::size_t>(step.rect.top)]
                  [static_cast<std::size_t>(step.rect.left)] = textMark;
            continue;
        }
        for (int y = step.rect.top; y < step.rect.bottom; ++y)
            for (int x = step.rect.left; x < step.rect.right; ++x)
                pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = step.colour;
    }
    return pixels;
}

TEST(WyxItemDrawingTest, HighlightedItemsAreFramedPlainOnesFlatSeparatorsThreeDimensional)
{
    const Rgb magenta{0xFF, 0x00, 0xFF}, mark{1, 2, 3};
    const Rgb black{0, 0, 0}, flat{0x00, 0x78, 0x99};
    const WyxRect item{0, 0, 40, 20};

    auto plain = paint(wyxItemDrawing(item, false, {"x", 5}), 40, 20, magenta, mark);
    EXPECT_EQ(plain[0][0], flat);
    EXPECT_EQ(plain[19][39], flat);
    EXPECT_EQ(plain[0][10], mark); // the text from ten pixels in
    const auto plainSteps = wyxItemDrawing(item, false, {"x", 5});
    EXPECT_EQ(plainSteps.back().colour, (Rgb{0xFF, 0xFF, 0xFF}));

    auto lit = paint(wyxItemDrawing(item, true, {"x", -1}), 40, 20, magenta, mark);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(lit[0][static_cast<std::size_t>(x)], black) << x;
        EXPECT_EQ(lit[19][static_cast<std::size_t>(x)], black) << x;
    }
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(lit[static_cast<std::size_t>(y)][0], black) << y;
        EXPECT_EQ(lit[static_cast<std::size_t>(y)][39], black) << y;
    }
    for (int y = 1; y < 19; ++y)
        EXPECT_EQ(lit[static_cast<std::size_t>(y)][38],
                  (Rgb{0, static_cast<std::uint8_t>(14 * (y - 1)), 255}))
            << y;
    EXPECT_EQ(lit[1][11], mark); // ten pixels into the framed inside

    auto separator = paint(wyxItemDrawing({0, 0, 40, 3}, false, {"", 0}), 40, 3, magenta, mark);
    const Rgb light{0xFF, 0, 0}, dark{0, 0, 0xFF};
    EXPECT_EQ(separator[0][24], magenta);
    EXPECT_EQ(separator[0][25], light);
    EXPECT_EQ(separator[1][25], light);
    EXPECT_EQ(separator[2][25], dark);
    EXPECT_EQ(separator[0][38], light);
    EXPECT_EQ(separator[0][39], dark);
    EXPECT_EQ(separator[1][30], magenta);
    EXPECT_TRUE(wyxItemDrawing({0, 0, 20, 1}, false, {"", 0}).empty()); // no room past 25
}

TEST(KeyRuleTest, EnterAndEscapeDownAndEverythingWithParameter121AreConsumed)
{
    using Kind = KeyMessage::Kind;
    struct Case {
        KeyMessage message;
        bool consumed;
    } cases[] = {
        {{Kind::KeyDown, 13}, true},     {{Kind::KeyDown, 27}, true},
        {{Kind::KeyUp, 13}, false},      {{Kind::KeyUp, 27}, false},
        {{Kind::SysKeyDown, 13}, false}, {{Kind::KeyDown, 65}, false},
        {{Kind::SysKeyDown, 121}, true}, {{Kind::SysKeyUp, 121}, true},
        {{Kind::KeyDown, 121}, true},    {{Kind::Other, 121}, true},
        {{Kind::Other, 13}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyRuleConsumes(c.message), c.consumed)
            << static_cast<int>(c.message.kind) << ' ' << c.message.firstParameter;
}

} // namespace
} // namespace virevur
