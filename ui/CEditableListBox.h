#pragma once

#include "macros/InPlaceLineEdit.h"
#include "ui/PageControls.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace virevur
{

class CEditableListBox;

// The in-place editor of a CEditableListBox line: a framed edit field over the line that tells
// its list when editing ends. Releasing Enter keeps the text, releasing Escape discards it, and
// losing the keyboard focus keeps it. (The main window consumes the key-downs of Enter and
// Escape, so only their releases reach the editor.) Window thread.
class CEditHelper : public QLineEdit
{
public:
    CEditHelper(CEditableListBox& list, QWidget* parent);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CEditableListBox& m_list;
};

// A list box whose selected line can be edited in place: the character code 1 opens an editor
// over the line with the line's text selected, when the owner's mayBeginEdit allows it for that
// line; when it ends with its text kept, a changed text replaces the line (which stays selected)
// and lineChanged reports the old text. However it ends, the owner's editEnded follows, with the
// kept text or none. A resize or a scroll of the list ends the edit first, keeping the text.
//
// The event list of the advanced page; recording appends its events here too. Window thread.
class CEditableListBox : public SkinListBox, public EventListControl
{
public:
    explicit CEditableListBox(QWidget* parent);
    ~CEditableListBox() override;

    ScreenRect clientRectOnScreen() const override;
    int firstVisibleLine() const override;
    int lineHeight() const override;
    void receiveCharacter(int code) override;
    bool editing() const override { return !m_editHelper.isNull(); }
    // Ends an edit in progress; keep: take the editor's text. Nothing happens without an editor.
    void endEdit(bool keep) override;
    void setEditHandlers(MayBeginEdit mayBeginEdit, EditEnded editEnded) override;

    // The line being edited, -1 for none.
    int editIndex() const { return m_edit.editIndex(); }
    // The code of the last character the list received.
    int pendingChar() const { return m_edit.pendingChar(); }
    // The editor while a line is being edited, otherwise nullptr.
    CEditHelper* editHelper() const { return m_editHelper.data(); }

    // A kept edit changed line `line` from oldText (the list's parent does not use it).
    std::function<void(int line, const QString& oldText)> lineChanged;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Event lines show their key's name in the program's language.
    QString displayText(std::string_view text) const override;

private:
    MayBeginEdit m_mayBeginEdit;
    EditEnded m_editEnded;
    QPointer<CEditHelper> m_editHelper;
    InPlaceLineEdit m_edit;
};

} // namespace virevur
