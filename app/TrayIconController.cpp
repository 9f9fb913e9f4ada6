#include "app/TrayIconController.h"

namespace virevur
{

TrayIconController::TrayIconController(TrayWindow& window, TrayIcon* tray)
    : m_window(window), m_tray(tray)
{
    if (!m_tray)
        return;
    m_tray->notify = [this](int iconId, int mouseMessage) { onTrayNotify(iconId, mouseMessage); };
    m_tray->menuCommand = [this](int command) { onCommand(command); };
}

TrayIconController::~TrayIconController()
{
    // The icon's reports must not reach a controller that has gone.
    if (!m_tray)
        return;
    m_tray->notify = nullptr;
    m_tray->menuCommand = nullptr;
}

void TrayIconController::addTrayIcon()
{
    if (!m_tray || !m_tray->hostAvailable()) {
        // Nowhere to put an icon: the taskbar keeps the way back.
        m_window.minimise();
        return;
    }
    m_tray->add();
    m_window.minimise();
    m_window.hide();
}

void TrayIconController::removeTrayIcon()
{
    if (m_tray)
        m_tray->remove();
}

int TrayIconController::onTrayNotify(int iconId, int mouseMessage)
{
    if (iconId != TrayIcon::kIconId)
        return 1;
    switch (mouseMessage) {
    case TrayIcon::kLeftDoubleClick:
        // The icon goes first, then the window comes back at its normal size, also when it
        // had been minimised before it was hidden.
        removeTrayIcon();
        m_window.show();
        m_window.restore();
        break;
    case TrayIcon::kRightButtonUp:
        // The chosen command arrives once the menu has closed, as any menu command does.
        if (const int command = m_window.openTrayMenu())
            onCommand(command);
        break;
    default:
        break; // single clicks and moves do nothing
    }
    return 0;
}

bool TrayIconController::onCommand(int command)
{
    switch (command) {
    case kShowCommand:
        // The menu shows the window first and takes the icon away afterwards.
        m_window.show();
        m_window.restore();
        removeTrayIcon();
        return true;
    case kExitCommand:
        if (closeProgram)
            closeProgram();
        return true;
    default:
        return false;
    }
}

} // namespace virevur
