#include "ui/win32/MacroEditorPage.h"

namespace virevur::win32
{

// Destroyed in the reverse order of creation.
struct MacroEditorPage::Controls {
    Win32EditField repeatField;
    Win32EditField nameField;
    Win32ListBox macroList;
    CEditableListBox eventList;
    MacroEditorControls view{repeatField, nameField, macroList, eventList};
};

bool isEventMenuCommand(int command)
{
    return command == kModifyDelayCommand || command == kDeleteEventCommand ||
           (command >= kFirstInsertBeforeCommand && command < kFirstInsertBeforeCommand + 6) ||
           (command >= kFirstInsertAfterCommand && command < kFirstInsertAfterCommand + 6);
}

MacroEditorPage::MacroEditorPage(MacroEditor& editor, HWND window, const SkinLayout& layout,
                                 CWyxMenu& eventMenu, const ControlColours& colours)
    : m_editor(editor), m_window(window), m_layout(layout), m_eventMenu(eventMenu),
      m_colours(colours)
{
}

MacroEditorPage::~MacroEditorPage()
{
    destroyControls();
}

void MacroEditorPage::createControls()
{
    if (m_controls)
        return;
    HFONT font = m_colours.font();
    m_controls.reset(
        new Controls{Win32EditField(m_window, kRepeatFieldId, m_layout.repeatCountEditRect, font),
                     Win32EditField(m_window, kNameFieldId, m_layout.macroNameEditRect, font),
                     Win32ListBox(m_window, kMacroListId, m_layout.macroListRect, font),
                     CEditableListBox(m_window, kEventListId, m_layout.eventListRect, font)});
    m_controls->eventList.shownText = eventLineText;
    m_editor.attachControls(&m_controls->view);
}

void MacroEditorPage::destroyControls()
{
    if (!m_controls)
        return;
    m_editor.endDelayEdit();
    m_editor.attachControls(nullptr);
    m_controls.reset();
}

void MacroEditorPage::openEventMenu(POINT screenPoint)
{
    if (!m_controls)
        return;
    if (m_editor.prepareEventMenu(screenPoint.x, screenPoint.y))
        m_eventMenu.trackSubMenu(0, screenPoint, m_window);
    // The targets follow the line under the pointer at the right-click, before any command.
    m_editor.eventMenuClosed();
}

bool MacroEditorPage::handleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == kMacroListId && code == LBN_SELCHANGE && m_controls) {
            m_editor.showSelectedMacro();
            result = 0;
            return true;
        }
        // From a menu: no control window, notification code 0.
        if (lParam == 0 && code == 0 && isEventMenuCommand(id)) {
            m_editor.runCommand(id);
            result = 0;
            return true;
        }
        return false;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return m_eventMenu.handleMessage(message, wParam, lParam, result);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return m_colours.handleMessage(message, wParam, result);
    case kListEditEnded:
    case kListLineChanged:
        result = 0;
        return true;
    default:
        return false;
    }
}

Win32EditField* MacroEditorPage::repeatField() const
{
    return m_controls ? &m_controls->repeatField : nullptr;
}

Win32EditField* MacroEditorPage::nameField() const
{
    return m_controls ? &m_controls->nameField : nullptr;
}

Win32ListBox* MacroEditorPage::macroList() const
{
    return m_controls ? &m_controls->macroList : nullptr;
}

CEditableListBox* MacroEditorPage::eventList() const
{
    return m_controls ? &m_controls->eventList : nullptr;
}

} // namespace virevur::win32
