#include "ui/PointerController.h"

namespace virevur
{

namespace
{
constexpr int kNone = 255;
constexpr int kLastMainEntryOnMainPage = 64;
constexpr int kLastSharedEntry = 16;
constexpr int kLastColorEntry = 3;
constexpr int kLastAdvancedEntry = 6;
} // namespace

int titleRowBottom(const SkinLayout& layout)
{
    int bottom = 0;
    for (int i = 9; i <= 13; ++i) {
        const SkinEntry& entry = layout.mainEntries[static_cast<std::size_t>(i)];
        if (entry.width > 0 && entry.height > 0 && entry.y + entry.height > bottom)
            bottom = entry.y + entry.height;
    }
    return bottom;
}

PointerController::PointerController(const SkinLayout& layout, RuntimeFlags& flags,
                                     PointerActions& actions)
    : m_layout(layout), m_flags(flags), m_actions(actions)
{
}

void PointerController::repaintForHover()
{
    if (page() == UiPage::Advanced)
        m_actions.repaintPaintRegion();
    else
        m_actions.repaintWindow();
}

void PointerController::pointerMoved(int x, int y)
{
    // All three lists are tested whatever the page: entries of another page's list decide
    // whether a press there drags the window.
    const int lastMain = page() == UiPage::Main ? kLastMainEntryOnMainPage : kLastSharedEntry;
    m_mainHover = hitTestEntries(x, y, m_layout.mainEntries, lastMain);
    m_colorHover = hitTestEntries(x, y, m_layout.colorEntries, kLastColorEntry);
    m_advancedHover = hitTestEntries(x, y, m_layout.advancedEntries, kLastAdvancedEntry);

    if (m_mainHover != m_previousMainHover) {
        repaintForHover();
        m_previousMainHover = m_mainHover;
    }
    if (m_colorHover != m_previousColorHover) {
        repaintForHover();
        m_previousColorHover = m_colorHover;
    }
    if (m_advancedHover != m_previousAdvancedHover) {
        repaintForHover();
        m_previousAdvancedHover = m_advancedHover;
    }
}

void PointerController::leftButtonPressed(int x, int y)
{
    m_actions.endPageEdit();
    if (m_mainHover != kNone || m_colorHover != kNone || m_advancedHover != kNone) {
        m_pointerDown = true;
        m_actions.repaintWindow();
    }
    switch (page()) {
    case UiPage::Main:
        pressOnMainPage(x, y);
        break;
    case UiPage::Advanced:
        pressOnAdvancedPage(x, y);
        break;
    case UiPage::Color:
        pressOnColorPage(x, y);
        break;
    }
}

void PointerController::pressOnMainPage(int x, int y)
{
    if (m_pickerOpen) {
        m_actions.closeFunctionPicker();
        m_pickerOpen = false;
    }
    const int hover = m_mainHover;
    if (hover == 0) {
        m_actions.saveProfile();
        m_actions.repaintWindow();
    } else if (hover == 10) {
        goToAdvancedPage();
    } else if (hover == 11) {
        goToColorPage();
    } else if (hover == 14) {
        m_actions.importProfile();
    } else if (hover == 15) {
        m_actions.exportProfile();
    } else if (hover >= 17 && hover <= 23) {
        m_actions.openFunctionPicker(hover);
    } else if (hover >= 27 && hover <= 30) {
        m_actions.toggleDpiLevelEnabled(hover - 27);
    } else if (hover == 32 || hover == 33) {
        m_actions.setWheelStatus(hover - 32);
    } else if (hover >= 41 && hover <= 44) {
        m_actions.selectDpiLevel(hover - 41);
    } else if (hover >= 45 && hover <= 64) {
        m_actions.setDpiStep((hover - 45) / 5, (hover - 45) % 5);
    } else if (hover == kNone) {
        m_actions.dragWindow(x, y);
    }
}

void PointerController::pressOnAdvancedPage(int x, int y)
{
    if (m_mainHover == 9) {
        goToMainPage();
        return;
    }
    if (m_mainHover == 11) {
        goToColorPage();
        return;
    }
    switch (m_advancedHover) {
    case 0:
        m_actions.importMacros();
        break;
    case 1:
        m_actions.exportMacros();
        break;
    case 2:
        m_actions.addMacro();
        break;
    case 3:
        m_actions.deleteMacro();
        break;
    case 4:
        m_actions.toggleRecording();
        break;
    case 5:
        m_actions.storeRepeatCount();
        break;
    case 6:
        m_actions.toggleRepeatMode();
        break;
    case kNone:
        if (m_mainHover == kNone)
            m_actions.dragWindow(x, y);
        break;
    default:
        break;
    }
}

void PointerController::pressOnColorPage(int x, int y)
{
    if (m_mainHover == 9) {
        goToMainPage();
    } else if (m_mainHover == 10) {
        goToAdvancedPage();
    } else if (m_colorHover >= 0 && m_colorHover <= kLastColorEntry) {
        m_actions.setLedStatus(m_colorHover);
    } else if (m_colorHover == kNone && m_mainHover == kNone) {
        m_actions.dragWindow(x, y);
    }
}

void PointerController::leftButtonReleased()
{
    m_actions.endPageEdit();
    m_pointerDown = false;
    m_actions.repaintWindow();

    // The entry under the pointer now, wherever the press began.
    const int hover = m_mainHover;
    if (hover == 2) {
        m_mainHover = kNone;
        m_actions.hideDroppingEdits();
        m_actions.repaintWindow();
    } else if (hover == 3) {
        m_actions.applySettings();
    } else if (hover >= 4 && hover <= 8) {
        m_actions.showProfile(hover - 3);
        m_actions.repaintWindow();
    } else if (hover == 12) {
        m_mainHover = kNone;
        m_actions.minimiseWindow();
    } else if (hover == 13) {
        m_mainHover = kNone;
        m_actions.hideToTray();
    } else if (hover == 16) {
        m_actions.restoreDefaults();
    }
}

void PointerController::pressTakenOver()
{
    if (!m_pointerDown)
        return;
    m_pointerDown = false;
    m_actions.repaintWindow();
}

void PointerController::goToMainPage()
{
    const UiPage from = page();
    m_flags.currentPage = UiPage::Main;
    if (!m_flags.blinkRunning) {
        m_flags.blinkRunning = true;
        m_actions.startBlinkThread();
    }
    if (from == UiPage::Advanced)
        m_actions.destroyAdvancedControls();
    m_actions.repaintWindow();
}

void PointerController::goToAdvancedPage()
{
    m_flags.currentPage = UiPage::Advanced;
    m_actions.repaintPaintRegion();
    m_actions.createAdvancedControls();
    m_actions.repaintWindow();
    m_actions.fillMacroList();
    m_actions.repaintWindow();
}

void PointerController::goToColorPage()
{
    const UiPage from = page();
    m_flags.currentPage = UiPage::Color;
    if (!m_flags.indicatorRunning) {
        m_flags.indicatorRunning = true;
        m_actions.startIndicatorThread();
    }
    if (from == UiPage::Advanced)
        m_actions.destroyAdvancedControls();
    m_actions.repaintWindow();
}

} // namespace virevur
