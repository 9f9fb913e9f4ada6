#pragma once

#include "macros/MacroEditorControls.h"

#include <optional>
#include <string>
#include <vector>

namespace virevur::test
{

// The macro editor's controls as plain state, behaving like the list boxes and edit fields of
// the page: selecting a line that does not exist leaves none selected.
class FakeField final : public FieldControl
{
public:
    std::string text() const override { return m_text; }
    void setText(std::string_view text) override { m_text = std::string(text); }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

private:
    std::string m_text;
    bool m_enabled = true;
};

class FakeList : public virtual ListControl
{
public:
    int lineCount() const override { return static_cast<int>(lines.size()); }
    std::string lineText(int line) const override
    {
        return exists(line) ? lines[static_cast<std::size_t>(line)] : std::string();
    }
    void appendLine(std::string_view text) override { lines.emplace_back(text); }
    void removeLine(int line) override
    {
        if (!exists(line))
            return;
        lines.erase(lines.begin() + line);
        if (selected == line)
            selected = -1;
        else if (selected > line)
            --selected;
    }
    void removeAllLines() override
    {
        lines.clear();
        selected = -1;
    }
    int selectedLine() const override { return selected; }
    void selectLine(int line) override { selected = exists(line) ? line : -1; }
    void takeFocus() override { ++focusTaken; }

    std::vector<std::string> lines;
    int selected = -1;
    int focusTaken = 0;

private:
    bool exists(int line) const { return line >= 0 && line < lineCount(); }
};

class FakeEventList final : public FakeList, public EventListControl
{
public:
    ScreenRect clientRectOnScreen() const override { return area; }
    int firstVisibleLine() const override { return firstVisible; }
    int lineHeight() const override { return height; }
    // The code 1 opens the editor over the selected line, with its text, when the owner allows.
    void receiveCharacter(int code) override
    {
        characters.push_back(code);
        if (code != 1 || selected < 0 || editLine >= 0 || (mayBeginEdit && !mayBeginEdit(selected)))
            return;
        editLine = selected;
        typed = lines[static_cast<std::size_t>(selected)];
    }
    bool editing() const override { return editLine >= 0; }
    void endEdit(bool keep) override
    {
        if (editLine < 0)
            return;
        if (keep && editLine < lineCount())
            lines[static_cast<std::size_t>(editLine)] = typed;
        editLine = -1;
        if (editEnded)
            editEnded(keep ? std::optional<std::string>(typed) : std::nullopt);
    }
    void setEditHandlers(MayBeginEdit begin, EditEnded ended) override
    {
        mayBeginEdit = std::move(begin);
        editEnded = std::move(ended);
    }

    ScreenRect area{100, 200, 340, 516};
    int firstVisible = 0;
    int height = 16;
    std::vector<int> characters;
    // The line being edited (-1: none) and the editor's text.
    int editLine = -1;
    std::string typed;
    MayBeginEdit mayBeginEdit;
    EditEnded editEnded;
};

struct FakeEditorControls {
    FakeField repeatField;
    FakeField nameField;
    FakeList macroList;
    FakeEventList eventList;
    MacroEditorControls controls{repeatField, nameField, macroList, eventList};
};

} // namespace virevur::test
