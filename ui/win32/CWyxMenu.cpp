#include "ui/win32/CWyxMenu.h"

#include "platform/Unicode.h"

#include <string>

namespace virevur::win32
{

namespace
{

std::wstring wide(std::string_view text)
{
    const std::u16string units = utf8ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

HMENU buildMenu(HMENU menu, const std::vector<WyxMenuItem>& items)
{
    for (const WyxMenuItem& item : items) {
        if (item.isPopup()) {
            HMENU submenu = buildMenu(CreatePopupMenu(), item.items);
            AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                        wide(item.text).c_str());
        } else if (item.isSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id), wide(item.text).c_str());
        }
    }
    return menu;
}

} // namespace

CWyxMenu::CWyxMenu(HFONT font) : m_font(font) {}

CWyxMenu::~CWyxMenu()
{
    // Destroys the submenus with it.
    if (m_menu)
        DestroyMenu(m_menu);
}

void CWyxMenu::loadMenu(const MenuResource& resource, const WyxMenuModel::TextOf& textOf)
{
    if (m_menu)
        DestroyMenu(m_menu);
    m_model.load(resource, textOf);
    m_menu = buildMenu(CreateMenu(), m_model.items());
}

void CWyxMenu::makeOwnerDrawn()
{
    m_model.makeOwnerDrawn();
    if (m_menu)
        makeOwnerDrawn(m_menu, m_model.items());
}

void CWyxMenu::makeOwnerDrawn(HMENU menu, const std::vector<WyxMenuItem>& items)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count && position < static_cast<int>(items.size());
         ++position) {
        const WyxMenuItem& item = items[static_cast<std::size_t>(position)];
        HMENU submenu = GetSubMenu(menu, position);
        if (item.entry) {
            const UINT kind = submenu ? MF_POPUP : item.isSeparator() ? MF_SEPARATOR : 0;
            const UINT_PTR id = submenu ? reinterpret_cast<UINT_PTR>(submenu)
                                        : static_cast<UINT_PTR>(GetMenuItemID(menu, position));
            ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_OWNERDRAW | kind, id,
                        reinterpret_cast<LPCWSTR>(item.entry));
        }
        if (submenu)
            makeOwnerDrawn(submenu, item.items);
    }
}

HMENU CWyxMenu::subMenu(int position) const
{
    return m_menu && position >= 0 ? GetSubMenu(m_menu, position) : nullptr;
}

void CWyxMenu::trackSubMenu(int position, POINT screenPoint, HWND owner) const
{
    if (HMENU popup = subMenu(position))
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screenPoint.x,
                       screenPoint.y, 0, owner, nullptr);
}

bool CWyxMenu::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const
{
    if (wParam != 0 || (message != WM_MEASUREITEM && message != WM_DRAWITEM))
        return false;
    if (message == WM_MEASUREITEM) {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU || item.itemData == 0)
            return false;
        measureItem(item);
    } else {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType != ODT_MENU || item.itemData == 0)
            return false;
        drawItem(item, m_font);
    }
    result = TRUE;
    return true;
}

void CWyxMenu::measureItem(MEASUREITEMSTRUCT& item)
{
    const auto* entry = reinterpret_cast<const WyxMenuEntry*>(item.itemData);
    if (item.CtlType != ODT_MENU || !entry)
        return;
    const WyxItemSize size = measureWyxMenuEntry(*entry);
    item.itemWidth = static_cast<UINT>(size.width);
    item.itemHeight = static_cast<UINT>(size.height);
}

void CWyxMenu::drawItem(const DRAWITEMSTRUCT& item, HFONT font)
{
    const auto* entry = reinterpret_cast<const WyxMenuEntry*>(item.itemData);
    if (item.CtlType != ODT_MENU || !entry)
        return;
    HDC dc = item.hDC;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    if (font)
        SelectObject(dc, font);
    SelectObject(dc, GetStockObject(DC_BRUSH));
    const RECT& r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const std::wstring text = wide(entry->text);
    for (const WyxDrawStep& step :
         wyxItemDrawing({r.left, r.top, r.right, r.bottom}, selected, *entry)) {
        RECT target{step.rect.left, step.rect.top, step.rect.right, step.rect.bottom};
        const COLORREF colour = RGB(step.colour.red, step.colour.green, step.colour.blue);
        if (step.kind == WyxDrawStep::Kind::Fill) {
            SetDCBrushColor(dc, colour);
            FillRect(dc, &target, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        } else {
            SetTextColor(dc, colour);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &target,
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    RestoreDC(dc, saved);
}

} // namespace virevur::win32
