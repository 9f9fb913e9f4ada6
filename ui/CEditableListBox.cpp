#include "ui/CEditableListBox.h"

#include "ui/Translations.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <utility>

namespace virevur
{

CEditHelper::CEditHelper(CEditableListBox& list, QWidget* parent) : QLineEdit(parent), m_list(list)
{
    setFrame(true);
    // A right-click while editing is the event list's (its menu opens once the edit has ended);
    // the edit field's own menu would stand over it.
    setContextMenuPolicy(Qt::NoContextMenu);
    // The editor is the list's child, not the window's: it keeps the platform's own colours.
    setPalette(QPalette());
    setAutoFillBackground(true);
}

void CEditHelper::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_list.endEdit(true);
            break;
        case Qt::Key_Escape:
            m_list.endEdit(false);
            break;
        default:
            break;
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

void CEditHelper::focusOutEvent(QFocusEvent* event)
{
    // A popup menu takes no focus from the edit (the platform's menus run without it).
    if (event->reason() != Qt::PopupFocusReason)
        m_list.endEdit(true);
    QLineEdit::focusOutEvent(event);
}

CEditableListBox::CEditableListBox(QWidget* parent) : SkinListBox(parent) {}

CEditableListBox::~CEditableListBox()
{
    // Going with the list: no edit result is reported from a list that is being destroyed.
    if (CEditHelper* editor = m_editHelper.data()) {
        m_editHelper = nullptr;
        delete editor;
    }
}

ScreenRect CEditableListBox::clientRectOnScreen() const
{
    const QRect area = viewport()->rect();
    const QPoint topLeft = viewport()->mapToGlobal(area.topLeft());
    return {topLeft.x(), topLeft.y(), topLeft.x() + area.width(), topLeft.y() + area.height()};
}

int CEditableListBox::firstVisibleLine() const
{
    const QModelIndex top = indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

int CEditableListBox::lineHeight() const
{
    return fixedLineHeight();
}

void CEditableListBox::receiveCharacter(int code)
{
    const std::optional<int> begins = m_edit.characterTyped(code, selectedLine(), m_mayBeginEdit);
    if (!begins)
        return;
    const int line = *begins;
    const QRect lineArea = visualItemRect(item(line));
    const ScreenRect area = InPlaceLineEdit::editorRect(
        {lineArea.left(), lineArea.top(), lineArea.right() + 1, lineArea.bottom() + 1});
    auto* editor = new CEditHelper(*this, viewport());
    editor->setGeometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
    editor->setFont(font());
    editor->setText(item(line)->text());
    editor->selectAll();
    m_editHelper = editor;
    m_edit.began(line);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void CEditableListBox::endEdit(bool keep)
{
    CEditHelper* editor = m_editHelper.data();
    if (!editor)
        return;
    // Taken at once: replacing the line scrolls the list, and a scroll ends an edit, which must
    // then find none (the owner hears of each edit once).
    m_editHelper = nullptr;
    const QString newText = editor->text();
    const InPlaceLineEdit::Ending ending =
        m_edit.end(keep, newText.toStdString(), count(),
                   [this](int line) { return item(line)->text().toStdString(); });
    if (ending.replaceLine != -1) {
        const int line = ending.replaceLine;
        const QString oldText = item(line)->text();
        programChange([&] {
            delete takeItem(line);
            insertItem(line, newText);
        });
        selectLine(line);
        if (lineChanged)
            lineChanged(line, oldText);
    }
    // The editor may be ending inside its own key or focus handler: it goes once that returns.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (m_editEnded)
        m_editEnded(ending.keptText);
}

void CEditableListBox::setEditHandlers(MayBeginEdit mayBeginEdit, EditEnded editEnded)
{
    m_mayBeginEdit = std::move(mayBeginEdit);
    m_editEnded = std::move(editEnded);
}

void CEditableListBox::keyPressEvent(QKeyEvent* event)
{
    for (const QChar character : event->text())
        receiveCharacter(character.unicode());
    SkinListBox::keyPressEvent(event);
}

void CEditableListBox::resizeEvent(QResizeEvent* event)
{
    endEdit(true);
    SkinListBox::resizeEvent(event);
}

void CEditableListBox::scrollContentsBy(int dx, int dy)
{
    endEdit(true);
    SkinListBox::scrollContentsBy(dx, dy);
}

QString CEditableListBox::displayText(std::string_view text) const
{
    return translatedEventLine(text);
}

} // namespace virevur
