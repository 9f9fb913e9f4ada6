#pragma once

#include "macros/MacroEditor.h"
#include "ui/SkinLayout.h"
#include "ui/win32/CWyxMenu.h"
#include "ui/win32/Win32Controls.h"

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

namespace virevur::win32
{

// The advanced page's four controls on the main window and the event list's context menu, around
// the plain MacroEditor. The controls are created, in the order repeat field (10004), name field
// (10000), macro list (10001), event list (10002), at the skin's rectangles as children of the
// main window each time the page opens, and destroyed when it closes; the editor sees them only
// while they exist. Window thread.
//
// The main window calls handleMessage first for every message its window procedure receives;
// when it returns true the message is answered with result. It handles:
// - WM_COMMAND: the macro list's selection change (LBN_SELCHANGE from 10001) and the event
//   menu's commands (32780, 32781, 32802..32807, 32809..32814);
// - WM_MEASUREITEM and WM_DRAWITEM of owner-drawn menu items (of any CWyxMenu: the tray menu's
//   too);
// - WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC: the controls' font and colours;
// - the event list's kListEditEnded (WM_USER + 10) and kListLineChanged (0x8840), which need
//   nothing more (the editor has taken the edit already).
// Its message pre-processing calls openEventMenu for a right-button release while the page shows
// and no recording runs.
class MacroEditorPage
{
public:
    MacroEditorPage(MacroEditor& editor, HWND window, const SkinLayout& layout, CWyxMenu& eventMenu,
                    const ControlColours& colours);
    ~MacroEditorPage();
    MacroEditorPage(const MacroEditorPage&) = delete;
    MacroEditorPage& operator=(const MacroEditorPage&) = delete;

    // The page opens: the controls appear (the caller fills the macro list afterwards,
    // refreshMacroList).
    void createControls();
    // The page closes: an edit in progress ends as a focus loss would end it (kept), then the
    // controls go.
    void destroyControls();
    bool controlsExist() const { return m_controls != nullptr; }
    // How the event list shows a line (the program's language); as given when unset.
    std::function<std::string(std::string_view)> eventLineText;

    // A right-button release at a screen point: the event list selects the line under it and,
    // when the point is on the list, the context menu opens there. A chosen command arrives
    // afterwards as WM_COMMAND, acting on the line under the pointer at the right-click.
    void openEventMenu(POINT screenPoint);

    bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The controls while they exist (tests), else nullptr.
    Win32EditField* repeatField() const;
    Win32EditField* nameField() const;
    Win32ListBox* macroList() const;
    CEditableListBox* eventList() const;

    static constexpr int kRepeatFieldId = 10004;
    static constexpr int kNameFieldId = 10000;
    static constexpr int kMacroListId = 10001;
    static constexpr int kEventListId = 10002;

private:
    struct Controls;

    MacroEditor& m_editor;
    HWND m_window;
    const SkinLayout& m_layout;
    CWyxMenu& m_eventMenu;
    const ControlColours& m_colours;
    std::unique_ptr<Controls> m_controls;
};

// Whether a command ID is one of the event menu's.
bool isEventMenuCommand(int command);

} // namespace virevur::win32
