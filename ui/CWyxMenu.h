#pragma once

#include "macros/OwnerDrawnMenu.h"

#include <QMenu>

#include <memory>
#include <utility>
#include <vector>

class QStyle;

namespace virevur
{

// An owner-drawn menu: a menu tree loaded from a menu resource whose items the program measures
// and draws itself (flat blue items with white text; the highlighted item framed in black with
// a blue-to-cyan gradient). The object itself is the top-level menu and is never shown; its
// popups (subMenu) are what opens, e.g. subMenu(0)->exec(point).
//
// The program keeps two: the event list's context menu (resource 154) and the tray menu
// (resource 157). Both are loaded and made owner-drawn once at start-up and live as long as the
// program. A chosen QAction names its command through commandId(). Window thread.
class CWyxMenu : public QMenu
{
public:
    explicit CWyxMenu(QWidget* owner = nullptr);
    ~CWyxMenu() override;

    // Builds the resource's items into this menu (the platform's menu loading), in the
    // program's language: popups open submenus, commands carry their IDs.
    void loadMenu(const MenuResource& resource);
    // Turns every item of the tree into an owner-drawn item, each referring to its entry of the
    // model (WyxMenuModel::makeOwnerDrawn). Items beyond the entry table's room stay ordinary.
    void makeOwnerDrawn();

    // The submenu opened by the item at a position of the top level, or nullptr.
    QMenu* subMenu(int position) const;
    // Opens the submenu at a position of the top level at a screen point as a pop-up of owner's
    // window (nullptr, or a window not shown: of none) and waits for its end: the chosen item,
    // or nullptr. Each deeper submenu is a pop-up of the menu it opens from, so that a
    // compositor that places pop-ups relative to their parent (Wayland) can place it.
    QAction* execSubMenu(int position, QPoint at, QWidget* owner);
    const WyxMenuEntries& entries() const { return m_model.entries(); }
    const WyxMenuModel& model() const { return m_model; }

    // An item's ID: its command, -1 for an item that opens a submenu, 0 for a separator.
    static int commandId(const QAction* action);
    // The entry an owner-drawn item refers to, or nullptr for an ordinary item.
    static const WyxMenuEntry* entryOf(const QAction* action);

    // Pixels the menu adds to the width an item asks for (the platform's check-mark margin).
    static constexpr int kItemMargin = 12;
    // Draws one item into rect: highlighted (selected) or not; a separator for ID 0.
    static void drawItem(QPainter& painter, const QRect& rect, bool selected,
                         const WyxMenuEntry& entry, const QFont& font);

private:
    WyxMenuModel m_model;
    // Each item built by loadMenu with the model's item it shows.
    std::vector<std::pair<QAction*, const WyxMenuItem*>> m_items;
    std::unique_ptr<QStyle> m_style; // measures the owner-drawn items of every popup
    QList<QMenu*> m_popups;          // every popup of the tree, owned here, parents first
};

} // namespace virevur
