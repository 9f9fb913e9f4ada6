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
