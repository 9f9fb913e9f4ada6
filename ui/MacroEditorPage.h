#pragma once

#include "macros/MacroEditor.h"
#include "ui/CEditableListBox.h"
#include "ui/CWyxMenu.h"
#include "ui/PageControls.h"
#include "ui/SkinLayout.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace virevur
{

// The advanced page's four controls on the main window and the event list's context menu,
// around the plain MacroEditor. The controls are created, in the order repeat field (10004),
// name field (10000), macro list (10001), event list (10002), at the skin's rectangles each time
// the page opens and destroyed when it closes; the editor sees them only while they exist.
// Window thread.
class MacroEditorPage : public QObject
{
public:
    MacroEditorPage(MacroEditor& editor, QWidget& window, const SkinLayout& layout,
                    CWyxMenu& eventMenu);
    ~MacroEditorPage() override;

    // The page opens: the controls appear (the caller fills the macro list afterwards).
    void createControls();
    // The page closes: an edit in progress ends as a focus loss would end it (kept), then the
    // controls go.
    void destroyControls();
    bool controlsExist() const { return m_controls != nullptr; }

    // A right-button release at a screen position while the page shows and no recording runs:
    // the event list selects the line under it and, when the pointer is on the list, the
    // context menu opens there. The chosen command runs once the menu has closed.
    void openEventMenu(QPoint screenPosition);

    // The controls while they exist (tests, screenshots), else nullptr.
    SkinEditField* repeatField() const;
    SkinEditField* nameField() const;
    SkinListBox* macroList() const;
    CEditableListBox* eventList() const;

private:
    struct Controls;

    MacroEditor& m_editor;
    QWidget& m_window;
    const SkinLayout& m_layout;
    CWyxMenu& m_eventMenu;
    std::unique_ptr<Controls> m_controls;
};

} // namespace virevur
