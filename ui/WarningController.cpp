#include "ui/WarningController.h"

namespace virevur
{

int warningHoverAt(const std::array<SkinEntry, 3>& entries, int x, int y)
{
    if (entries[0].contains(x, y))
        return kWarningConfirm;
    if (entries[1].contains(x, y))
        return kWarningCancel;
    return 255;
}

WarningController::WarningController(const std::array<SkinEntry, 3>& entries, int& warningHover,
                                     WarningActions& actions)
    : m_entries(entries), m_hover(warningHover), m_actions(actions)
{
}

void WarningController::pointerMoved(int x, int y)
{
    const int hover = warningHoverAt(m_entries, x, y);
    if (hover == m_hover)
        return;
    m_hover = hover;
    m_actions.repaintWarning();
}

void WarningController::leftButtonReleased()
{
    if (m_hover == kWarningConfirm || m_hover == kWarningCancel)
        m_actions.endWarning(m_hover);
}

void WarningController::confirmKey()
{
    m_actions.endWarning(kWarningConfirm);
}

void WarningController::cancel()
{
    m_actions.endWarning(kWarningCancel);
}

} // namespace virevur
