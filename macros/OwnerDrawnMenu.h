#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// The program's two menus and the model of their owner-drawn items: the tree loaded from a
// resource, which entry each item refers to, how large it is and what it draws. Plain C++; the
// menu classes of each window system (the Qt CWyxMenu, the Win32 one) build their menus from
// this model and only carry out its drawing steps.

// One item of a menu resource: a command (id > 0), a popup that opens a submenu (items, id -1)
// or a separator (id 0, no text). Texts are UTF-8 and kept exactly, trailing spaces included.
struct MenuResourceItem {
    std::string text;
    int id = 0;
    std::vector<MenuResourceItem> items;

    bool isPopup() const { return id == -1; }
};

// A menu resource: its top-level items (each of this program's menus has one popup whose own
// popup is what opens).
struct MenuResource {
    int resourceId = 0;
    std::vector<MenuResourceItem> items;
};

// Menu 154, the event list's context menu: popup "MENU_CN" with insert before and insert after
// (left, right and middle button, each press then release), modify delay and delete.
const MenuResource& eventListMenuResource();
// Menu 157, the tray menu: popup "Menu_Tray" with show (32801) and quit (32800).
const MenuResource& trayMenuResource();

// One owner-drawn item: its text and its ID (a command ID, -1 for an item that opens a submenu,
// 0 for a separator).
struct WyxMenuEntry {
    std::string text;
    std::int32_t id = 0;
};

// The entries of one owner-drawn menu tree, in the order its items are visited (each item, then
// the items of its submenu, before the next item). The table has room for 30 items; an item
// beyond that gets no entry and stays an ordinary item.
class WyxMenuEntries
{
public:
    static constexpr int kCapacity = 30;

    // The next entry, or nullptr when the table is full. The entry's address stays valid for the
    // life of the table.
    WyxMenuEntry* add(std::string_view text, std::int32_t id);

    int count() const { return m_count; }
    const WyxMenuEntry& operator[](int index) const
    {
        return m_entries[static_cast<std::size_t>(index)];
    }

private:
    std::array<WyxMenuEntry, kCapacity> m_entries{};
    int m_count = 0;
};

struct WyxItemSize {
    int width = 0;
    int height = 0;
    bool operator==(const WyxItemSize&) const = default;
};

// The size an owner-drawn item asks for: 8 pixels per character of its text, trailing spaces
// included, and 20 pixels high (1 for a separator). The menu adds its own margins to the width.
WyxItemSize measureWyxMenuEntry(const WyxMenuEntry& entry);

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWyxItemColour{0x00, 0x78, 0x99};     // an item that is not highlighted
inline constexpr Rgb kWyxTextColour{0xFF, 0xFF, 0xFF};     // every item's text
inline constexpr Rgb kWyxFrameColour{0x00, 0x00, 0x00};    // the highlighted item's frame
inline constexpr Rgb kWyxGradientTop{0x00, 0x00, 0xFF};    // blue
inline constexpr Rgb kWyxGradientBottom{0x00, 0xFF, 0xFF}; // cyan
inline constexpr Rgb kWyxSeparatorLight{0xFF, 0x00, 0x00}; // top and left sides
inline constexpr Rgb kWyxSeparatorDark{0x00, 0x00, 0xFF};  // bottom and right sides
inline constexpr int kWyxTextIndent = 10;      // text starts this far right of the item's left
inline constexpr int kWyxSeparatorIndent = 25; // separator frame starts this far right

// The colours of the rows of a highlighted item's inside (the item less its one-pixel frame),
// top row first: per channel, top + step × row, the step being (bottom − top) / rows cut to an
// integer once and each value kept to its low 8 bits. With the item height of 20 the 18 rows go
// from green 0 in steps of 14 up to green 238.
std::vector<Rgb> wyxGradientRows(int rows);

// A rectangle in item pixels: left and top inside, right and bottom outside.
struct WyxRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WyxRect&) const = default;
};

// One step of drawing an item, carried out in order: a solid fill, or the entry's text on a
// single line, left-aligned and vertically centred in the rectangle, on a transparent background.
struct WyxDrawStep {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    WyxRect rect;
    Rgb colour;
    bool operator==(const WyxDrawStep&) const = default;
};

// How an owner-drawn item is drawn into rect (highlighted when selected):
// - a command or a submenu item, not highlighted: a flat fill; highlighted: a one-pixel black
//   frame with the blue-to-cyan gradient rows inside it; then its text 10 pixels in from the left
//   (of the inside, when framed), in white;
// - a separator: a three-dimensional frame from 25 pixels in (light top and left sides, dark
//   bottom and right sides, in that order), no text.
std::vector<WyxDrawStep> wyxItemDrawing(const WyxRect& rect, bool selected,
                                        const WyxMenuEntry& entry);

// One item of a loaded menu tree.
struct WyxMenuItem {
    std::string text;                    // as loaded, trailing spaces included
    std::int32_t id = 0;                 // a command, -1 for a submenu, 0 for a separator
    std::vector<WyxMenuItem> items;      // the submenu's items
    const WyxMenuEntry* entry = nullptr; // once owner-drawn; nullptr: an ordinary item

    bool isPopup() const { return id == -1; }
    bool isSeparator() const { return id == 0; }
};

// A menu tree as the program loads it from a resource and makes it owner-drawn. The top level
// is never shown; the submenu of one of its items is what opens (popup(0)).
class WyxMenuModel
{
public:
    // Gives the text an item shows (the program's language); unset, the resource's text.
    using TextOf = std::function<std::string(std::string_view resourceText)>;

    // Items refer to the model's own entries: a model is never copied.
    WyxMenuModel() = default;
    WyxMenuModel(const WyxMenuModel&) = delete;
    WyxMenuModel& operator=(const WyxMenuModel&) = delete;

    // Loads a resource's tree (the platform's menu loading), replacing what was loaded.
    void load(const MenuResource& resource, const TextOf& textOf = {});
    // Gives every item of the tree an entry, in visiting order: an item, then its submenu's
    // items, before the next item. Items beyond the entry table's room stay ordinary items.
    void makeOwnerDrawn();

    const std::vector<WyxMenuItem>& items() const { return m_items; }
    // The item at a position of the top level when it opens a submenu, else nullptr.
    const WyxMenuItem* popup(int position) const;
    const WyxMenuEntries& entries() const { return m_entries; }

private:
    void makeOwnerDrawn(std::vector<WyxMenuItem>& items);

    std::vector<WyxMenuItem> m_items;
    WyxMenuEntries m_entries;
};

} // namespace virevur
