#pragma once

#include "macros/OwnerDrawnMenu.h"

#include <windows.h>

namespace virevur::win32
{

// An owner-drawn Win32 menu on the plain menu model: the tree of a menu resource as a Win32
// menu whose items the program measures and draws itself (flat blue items with white text, the
// highlighted one framed in black with a blue-to-cyan gradient). The top level is never shown;
// its popups are what opens (trackSubMenu).
//
// Each owner-drawn item carries its model entry as its item data, so measuring and drawing need
// nothing else: the static handlers serve the items of every CWyxMenu. The owner window passes
// WM_MEASUREITEM and WM_DRAWITEM to handleMessage (the page's handleMessage does that). Window
// thread.
class CWyxMenu
{
public:
    // Menu text is drawn in this font (one with the Chinese characters; the menu's own font may
    // not have them). Unset: the menu's font.
    explicit CWyxMenu(HFONT font = nullptr);
    ~CWyxMenu();
    CWyxMenu(const CWyxMenu&) = delete;
    CWyxMenu& operator=(const CWyxMenu&) = delete;

    // Builds the resource's tree as a Win32 menu (the platform's menu loading), each item's text
    // as textOf gives it (the program's language); as the resource has it when unset.
    void loadMenu(const MenuResource& resource, const WyxMenuModel::TextOf& textOf = {});
    // Turns every item into an owner-drawn item (by position, keeping its ID and submenu) whose
    // item data is its entry, in visiting order; items beyond the entry table stay as they were.
    void makeOwnerDrawn();

    HMENU handle() const { return m_menu; }
    // The submenu of the top-level item at a position, or nullptr.
    HMENU subMenu(int position) const;
    const WyxMenuModel& model() const { return m_model; }
    const WyxMenuEntries& entries() const { return m_model.entries(); }

    // Opens the submenu of a top-level item with its top-left corner at a screen point, items
    // selectable with either button, and returns when it closes. A chosen command reaches owner
    // afterwards as WM_COMMAND (a posted message, low word the command).
    void trackSubMenu(int position, POINT screenPoint, HWND owner) const;

    // WM_MEASUREITEM and WM_DRAWITEM for a menu item (control ID 0, ODT_MENU) with an entry as
    // its data: handled, true. Anything else: false.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const;
    // The size an item asks for: 8 pixels per character and 20 high (1 for a separator).
    static void measureItem(MEASUREITEMSTRUCT& item);
    static void drawItem(const DRAWITEMSTRUCT& item, HFONT font);

private:
    void makeOwnerDrawn(HMENU menu, const std::vector<WyxMenuItem>& items);

    WyxMenuModel m_model;
    HMENU m_menu = nullptr;
    HFONT m_font = nullptr;
};

} // namespace virevur::win32
