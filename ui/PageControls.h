#pragma once

#include "macros/MacroEditorControls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

#include <functional>

namespace virevur
{

// The main window's rule for the colours of its child controls: "宋体" at 10 points (falling back
// to an installed CJK face), white text on RGB(30, 30, 30). A disabled field keeps the dark
// background and greys its text. Selections keep the platform's highlight.
void applyControlColours(QWidget& control);

// A single-line edit field of the advanced page (the name and repeat fields): no frame, text
// centred, no length limit, coloured by the control-colour rule. Window thread.
class SkinEditField : public QLineEdit, public FieldControl
{
public:
    explicit SkinEditField(QWidget* parent);

    std::string text() const override;
    void setText(std::string_view text) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
};

// An unsorted list box of the advanced page: one selectable line, a vertical scroll bar when
// needed, scrolling by whole lines of one fixed height, coloured by the control-colour rule.
// Only the user's selections are reported (selectionChangedByUser), also a click on the line
// already selected; lines selected by the program, and right-button presses, change nothing of
// the sort. Window thread.
class SkinListBox : public QListWidget, public virtual ListControl
{
public:
    explicit SkinListBox(QWidget* parent);

    // The height of every line in pixels (also of an empty list's lines).
    int fixedLineHeight() const;

    int lineCount() const override;
    std::string lineText(int line) const override;
    void appendLine(std::string_view text) override;
    void removeLine(int line) override;
    void removeAllLines() override;
    int selectedLine() const override;
    void selectLine(int line) override;
    void takeFocus() override;

    // The user changed the selection (or clicked the selected line).
    std::function<void()> selectionChangedByUser;

protected:
    void mousePressEvent(QMouseEvent* event) override;

    // How a line the editor gives is shown: as it is (macro names are the user's).
    virtual QString displayText(std::string_view text) const;
    // Where a line shown otherwise keeps the editor's text.
    static constexpr int kGivenTextRole = Qt::UserRole + 1;

    // Runs a change of the program's own: the selection changes it makes are not the user's.
    template <typename Change> void programChange(Change&& change)
    {
        const QScopedValueRollback inProgramChange(m_programChange, true);
        change();
    }

private:
    void userSelectionChanged();

    bool m_programChange = false;
    int m_userNotices = 0;
};

} // namespace virevur
