#include "ui/MacroEditorPage.h"

#include "ui/SkinImages.h"

#include <QTimer>

namespace virevur
{

namespace
{

// A new control on the window, named and placed at a skin rectangle (not shown yet).
template <typename Control>
Control* placeControl(QWidget& window, const QString& name, const SkinRect& rect)
{
    auto* control = new Control(&window);
    control->setObjectName(name);
    control->setGeometry(toQRect(rect));
    return control;
}

} // namespace

// The widgets are children of the main window, which would delete them with itself; the page
// deletes them first when it closes.
struct MacroEditorPage::Controls {
    QPointer<SkinEditField> repeatField;
    QPointer<SkinEditField> nameField;
    QPointer<SkinListBox> macroList;
    QPointer<CEditableListBox> eventList;
    std::unique_ptr<MacroEditorControls> view;

    ~Controls()
    {
        delete eventList.data();
        delete macroList.data();
        delete nameField.data();
        delete repeatField.data();
    }
};

MacroEditorPage::MacroEditorPage(MacroEditor& editor, QWidget& window, const SkinLayout& layout,
                                 CWyxMenu& eventMenu)
    : m_editor(editor), m_window(window), m_layout(layout), m_eventMenu(eventMenu)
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
    auto controls = std::make_unique<Controls>();
    controls->repeatField = placeControl<SkinEditField>(m_window, QStringLiteral("repeatField"),
                                                        m_layout.repeatCountEditRect);
    controls->nameField = placeControl<SkinEditField>(m_window, QStringLiteral("nameField"),
                                                      m_layout.macroNameEditRect);
    controls->macroList =
        placeControl<SkinListBox>(m_window, QStringLiteral("macroList"), m_layout.macroListRect);
    controls->eventList = placeControl<CEditableListBox>(m_window, QStringLiteral("eventList"),
                                                         m_layout.eventListRect);

    controls->macroList->selectionChangedByUser = [this] { m_editor.showSelectedMacro(); };
    controls->view = std::make_unique<MacroEditorControls>(MacroEditorControls{
        *controls->repeatField, *controls->nameField, *controls->macroList, *controls->eventList});
    for (QWidget* control : {static_cast<QWidget*>(controls->repeatField.data()),
                             static_cast<QWidget*>(controls->nameField.data()),
                             static_cast<QWidget*>(controls->macroList.data()),
                             static_cast<QWidget*>(controls->eventList.data())})
        control->show();
    m_controls = std::move(controls);
    m_editor.attachControls(m_controls->view.get());
}

void MacroEditorPage::destroyControls()
{
    if (!m_controls)
        return;
    m_editor.endDelayEdit();
    m_editor.attachControls(nullptr);
    m_controls.reset();
}

void MacroEditorPage::openEventMenu(QPoint screenPosition)
{
    if (!m_controls)
        return;
    const bool opens = m_editor.prepareEventMenu(screenPosition.x(), screenPosition.y());
    QAction* chosen = nullptr;
    if (opens)
        chosen = m_eventMenu.execSubMenu(0, screenPosition, &m_window);
    // The targets follow the line under the pointer at the right-click, before any command.
    m_editor.eventMenuClosed();
    const int command = CWyxMenu::commandId(chosen);
    if (command > 0) {
        // As the platform's menus do, the command arrives as a message after the menu's end.
        QTimer::singleShot(0, this, [this, command] { m_editor.runCommand(command); });
    }
}

SkinEditField* MacroEditorPage::repeatField() const
{
    return m_controls ? m_controls->repeatField.data() : nullptr;
}

SkinEditField* MacroEditorPage::nameField() const
{
    return m_controls ? m_controls->nameField.data() : nullptr;
}

SkinListBox* MacroEditorPage::macroList() const
{
    return m_controls ? m_controls->macroList.data() : nullptr;
}

CEditableListBox* MacroEditorPage::eventList() const
{
    return m_controls ? m_controls->eventList.data() : nullptr;
}

} // namespace virevur
