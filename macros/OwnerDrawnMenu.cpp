#include "macros/OwnerDrawnMenu.h"

#include "macros/MacroEditor.h"
#include "platform/Unicode.h"

namespace virevur
{

namespace
{

// "按下  " (press) then "释放" (release) for one mouse button.
MenuResourceItem buttonPopup(std::string text, int pressCommand)
{
    return {std::move(text), -1, {{"按下  ", pressCommand, {}}, {"释放", pressCommand + 1, {}}}};
}

// Left, right and middle button, from the command of the left button's press.
std::vector<MenuResourceItem> insertPopups(int firstCommand)
{
    return {buttonPopup("左键   ", firstCommand), buttonPopup("右键", firstCommand + 2),
            buttonPopup("中键", firstCommand + 4)};
}

} // namespace

const MenuResource& eventListMenuResource()
{
    static const MenuResource menu{
        154,
        {{"MENU_CN",
          -1,
          {{"选项前添加    ", -1, insertPopups(kFirstInsertBeforeCommand)},
           {"选项后添加 ", -1, insertPopups(kFirstInsertAfterCommand)},
           {"修改延迟", kModifyDelayCommand, {}},
           {"删除此项", kDeleteEventCommand, {}}}}}};
    return menu;
}

const MenuResource& trayMenuResource()
{
    static const MenuResource menu{
        157, {{"Menu_Tray", -1, {{"显示界面   ", 32801, {}}, {"退出驱动", 32800, {}}}}}};
    return menu;
}

WyxMenuEntry* WyxMenuEntries::add(std::string_view text, std::int32_t id)
{
    if (m_count >= kCapacity)
        return nullptr;
    WyxMenuEntry& entry = m_entries[static_cast<std::size_t>(m_count++)];
    entry.text = std::string(text);
    entry.id = id;
    return &entry;
}

WyxItemSize measureWyxMenuEntry(const WyxMenuEntry& entry)
{
    // Characters as the platform counts them: UTF-16 code units (every text here is in the
    // basic plane, one unit per character).
    const auto characters = static_cast<int>(utf8ToUtf16(entry.text).size());
    return {8 * characters, entry.id == 0 ? 1 : 20};
}

std::vector<Rgb> wyxGradientRows(int rows)
{
    std::vector<Rgb> colours;
    if (rows <= 0)
        return colours;
    const auto step = [rows](std::uint8_t from, std::uint8_t to) {
        return static_cast<int>((static_cast<double>(to) - static_cast<double>(from)) / rows);
    };
    const int red = step(kWyxGradientTop.red, kWyxGradientBottom.red);
    const int green = step(kWyxGradientTop.green, kWyxGradientBottom.green);
    const int blue = step(kWyxGradientTop.blue, kWyxGradientBottom.blue);
    colours.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        colours.push_back({static_cast<std::uint8_t>((kWyxGradientTop.red + red * row) & 0xFF),
                           static_cast<std::uint8_t>((kWyxGradientTop.green + green * row) & 0xFF),
                           static_cast<std::uint8_t>((kWyxGradientTop.blue + blue * row) & 0xFF)});
    }
    return colours;
}

std::vector<WyxDrawStep> wyxItemDrawing(const WyxRect& rect, bool selected,
                                        const WyxMenuEntry& entry)
{
    using Kind = WyxDrawStep::Kind;
    std::vector<WyxDrawStep> steps;
    if (entry.id == 0) {
        const WyxRect frame{rect.left + kWyxSeparatorIndent, rect.top, rect.right, rect.bottom};
        if (frame.width() <= 0 || frame.height() <= 0)
            return steps;
        const int l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
        steps.push_back({Kind::Fill, {l, t, r - 1, t + 1}, kWyxSeparatorLight});
        steps.push_back({Kind::Fill, {l, t, l + 1, b - 1}, kWyxSeparatorLight});
        steps.push_back({Kind::Fill, {r - 1, t, r, b}, kWyxSeparatorDark});
        steps.push_back({Kind::Fill, {l, b - 1, r, b}, kWyxSeparatorDark});
        return steps;
    }
    WyxRect area = rect;
    if (!selected) {
        steps.push_back({Kind::Fill, area, kWyxItemColour});
    } else {
        // The frame, then the inside row by row: only the frame's pixel ring stays black.
        steps.push_back({Kind::Fill, area, kWyxFrameColour});
        area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
        const std::vector<Rgb> rows = wyxGradientRows(area.height());
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            steps.push_back({Kind::Fill,
                             {area.left, area.top + row, area.right, area.top + row + 1},
                             rows[static_cast<std::size_t>(row)]});
    }
    steps.push_back({Kind::Text,
                     {area.left + kWyxTextIndent, area.top, area.right, area.bottom},
                     kWyxTextColour});
    return steps;
}

void WyxMenuModel::load(const MenuResource& resource, const TextOf& textOf)
{
    const auto copy =
        [&textOf](auto& self,
                  const std::vector<MenuResourceItem>& from) -> std::vector<WyxMenuItem> {
        std::vector<WyxMenuItem> items;
        items.reserve(from.size());
        for (const MenuResourceItem& item : from) {
            WyxMenuItem loaded;
            loaded.text = textOf ? textOf(item.text) : item.text;
            loaded.id = item.id;
            if (item.isPopup())
                loaded.items = self(self, item.items);
            items.push_back(std::move(loaded));
        }
        return items;
    };
    m_items = copy(copy, resource.items);
}

void WyxMenuModel::makeOwnerDrawn()
{
    makeOwnerDrawn(m_items);
}

void WyxMenuModel::makeOwnerDrawn(std::vector<WyxMenuItem>& items)
{
    for (WyxMenuItem& item : items) {
        if (const WyxMenuEntry* entry = m_entries.add(item.text, item.id))
            item.entry = entry;
        if (item.isPopup())
            makeOwnerDrawn(item.items);
    }
}

const WyxMenuItem* WyxMenuModel::popup(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_items.size()))
        return nullptr;
    const WyxMenuItem& item = m_items[static_cast<std::size_t>(position)];
    return item.isPopup() ? &item : nullptr;
}

} // namespace virevur
