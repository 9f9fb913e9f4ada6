#include "ui/PickerControllers.h"

namespace virevur
{

namespace
{
constexpr int kNone = 255;
constexpr int kLastMainBand = 12; // the hit test runs over 12 bands; only 1..10 are items
constexpr int kLastDirectItem = 6;
} // namespace

int subPickerItemCount(int mainItem, int macroCount)
{
    switch (mainItem) {
    case 7:
        return 8;
    case 8:
        return 6;
    case kMacroGroupItem:
        return macroCount > 0 ? macroCount : 0;
    case 10:
        return 10;
    default:
        return 0;
    }
}

FunctionCode subPickerCode(int mainItem, int subItem)
{
    switch (mainItem) {
    case 7:
        return 10 + subItem;
    case 8:
        return 20 + subItem;
    case kMacroGroupItem:
        return 40 + subItem;
    case 10:
        return 30 + subItem;
    default:
        return 0;
    }
}

PickerPoint subPickerPosition(PickerPoint mainTopLeft, const PickerGeometry& main, int mainItem,
                              int macroCount)
{
    const int h = main.itemHeight;
    int offset = 0;
    switch (mainItem) {
    case 7:
        offset = -h;
        break;
    case 8:
        offset = 2 * h;
        break;
    case kMacroGroupItem:
        offset = (9 - macroCount) * h;
        break;
    default:
        break;
    }
    return {mainTopLeft.x + main.itemWidth, mainTopLeft.y + offset};
}

bool needsLeftButtonWarning(const ProfileSettings& settings, int n)
{
    for (int slot = 1; slot <= kButtonCount; ++slot) {
        if (slot != n && settings.button(slot) == 1)
            return false;
    }
    return true;
}

MainPickerController::MainPickerController(PickerGeometry geometry, MainPickerActions& actions)
    : m_geometry(geometry), m_actions(actions)
{
}

void MainPickerController::refresh()
{
    m_actions.repaintMainPicker();
    if (m_subMenuOpen) {
        m_subMenuOpen = false;
        m_actions.closeSubPicker();
    }
    if (m_menuHover >= kFirstGroupItem && m_menuHover <= kLastGroupItem) {
        m_actions.openSubPicker(m_menuHover);
        m_subMenuOpen = true;
    }
}

void MainPickerController::pointerMoved(int x, int y)
{
    const int hover = m_geometry.bandAt(x, y, kLastMainBand);
    if (hover == m_menuHover)
        return;
    m_menuHover = hover;
    refresh();
}

void MainPickerController::leftButtonPressed()
{
    m_menuHeld = true;
    refresh();
}

void MainPickerController::leftButtonReleased()
{
    m_menuHeld = false;
    refresh();
    if (m_menuHover >= 1 && m_menuHover <= kLastDirectItem)
        m_actions.chooseFunction(m_menuHover);
}

SubPickerController::SubPickerController(PickerGeometry geometry, int mainItem, int itemCount,
                                         SubPickerActions& actions)
    : m_geometry(geometry), m_mainItem(mainItem), m_itemCount(itemCount), m_actions(actions)
{
}

void SubPickerController::pointerMoved(int x, int y)
{
    const int hover = m_geometry.bandAt(x, y, m_itemCount);
    if (hover == m_subMenuHover)
        return;
    m_subMenuHover = hover;
    m_actions.repaintSubPicker();
}

void SubPickerController::leftButtonPressed()
{
    m_subMenuHeld = true;
    m_actions.repaintSubPicker();
}

void SubPickerController::leftButtonReleased()
{
    m_subMenuHeld = false;
    if (m_subMenuHover == kNone)
        return;
    m_actions.chooseSubFunction(subPickerCode(m_mainItem, m_subMenuHover));
}

} // namespace virevur
