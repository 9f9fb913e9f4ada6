#pragma once

#include "macros/MacroEditorControls.h"

#include <optional>
#include <string>
#include <string_view>

namespace virevur
{

// The rules of a list box whose selected line can be edited in place (CEditableListBox), apart
// from its window system: when an edit begins, over which rectangle the editor lies, and what an
// ending keeps. The list keeps one and asks it at each step. Window thread.
class InPlaceLineEdit
{
public:
    // The character that asks to edit the selected line (Control+A types it).
    static constexpr int kBeginEditCharacter = 1;
    // Pixels the editor reaches above and below its line.
    static constexpr int kEditorOverhang = 2;

    // A character typed into the list, with the list's selected line (-1: none): the line whose
    // edit begins now, or nothing. It begins on code 1, over a selected line, without an edit in
    // progress, when the owner allows it (unset: always).
    std::optional<int> characterTyped(int code, int selectedLine,
                                      const EventListControl::MayBeginEdit& mayBeginEdit);
    // The editor has opened over `line`.
    void began(int line) { m_editIndex = line; }

    // The editor's rectangle over a line's rectangle.
    static ScreenRect editorRect(const ScreenRect& lineRect)
    {
        return {lineRect.left, lineRect.top - kEditorOverhang, lineRect.right,
                lineRect.bottom + kEditorOverhang};
    }

    // How an edit ends.
    struct Ending {
        // The line to replace with the kept text (kept, the line exists and its text changed),
        // -1 for none.
        int replaceLine = -1;
        // What the owner hears: the kept text, or nothing when it was discarded.
        std::optional<std::string> keptText;
    };
    // The edit in progress ends (keep: Enter, a focus loss, a resize or scroll; else Escape) with
    // the editor's text; lineCount and lineText tell what the list holds now.
    template <typename LineText>
    Ending end(bool keep, std::string_view editorText, int lineCount, const LineText& lineText)
    {
        Ending ending;
        const int line = m_editIndex;
        m_editIndex = -1;
        if (keep) {
            ending.keptText = std::string(editorText);
            if (line >= 0 && line < lineCount && lineText(line) != editorText)
                ending.replaceLine = line;
        }
        return ending;
    }

    // The line being edited, -1 for none.
    int editIndex() const { return m_editIndex; }
    // The code of the last character the list received (0 once an edit began on it).
    int pendingChar() const { return m_pendingChar; }

private:
    int m_editIndex = -1;
    int m_pendingChar = 0;
};

inline std::optional<int>
InPlaceLineEdit::characterTyped(int code, int selectedLine,
                                const EventListControl::MayBeginEdit& mayBeginEdit)
{
    m_pendingChar = code;
    if (code != kBeginEditCharacter)
        return std::nullopt;
    m_pendingChar = 0;
    if (selectedLine < 0 || m_editIndex != -1 || (mayBeginEdit && !mayBeginEdit(selectedLine)))
        return std::nullopt;
    return selectedLine;
}

} // namespace virevur
