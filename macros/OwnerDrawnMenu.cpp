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

} // namespace virevur
