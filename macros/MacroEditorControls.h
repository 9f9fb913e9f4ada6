#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace virevur
{

// The four controls of the macro editor (the advanced page) as its logic sees them. The Qt page
// implements them with its edit fields and list boxes; tests use plain fakes. Texts are UTF-8.
// Window thread only.

// A rectangle in screen pixels: left and top inside, right and bottom outside.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};

// A single-line edit field (the name field, the repeat field).
class FieldControl
{
public:
    virtual ~FieldControl() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

// An unsorted list box of lines with at most one selected line.
class ListControl
{
public:
    virtual ~ListControl() = default;
    virtual int lineCount() const = 0;
    // The text of a line; empty for a line that does not exist.
    virtual std::string lineText(int line) const = 0;
    virtual void appendLine(std::string_view text) = 0;
    // Removes one line; a line that does not exist is ignored.
    virtual void removeLine(int line) = 0;
    virtual void removeAllLines() = 0;
    // The selected line, -1 for none.
    virtual int selectedLine() const = 0;
    // Selects a line and scrolls it into view; a line that does not exist leaves no line
    // selected. Selecting from the program never counts as the user's selection change.
    virtual void selectLine(int line) = 0;
    virtual void takeFocus() = 0;
};

// The event list: a list box whose lines can be edited in place.
class EventListControl : public virtual ListControl
{
public:
    // Where the list's client area (its lines, without the scroll bar) lies on the screen.
    virtual ScreenRect clientRectOnScreen() const = 0;
    // The first visible line (the vertical scroll position, in lines).
    virtual int firstVisibleLine() const = 0;
    // The height of one line in pixels.
    virtual int lineHeight() const = 0;
    // A character typed into the list; the code 1 asks to begin editing the selected line in
    // place (Control+A types it, the modify-delay command sends it). The edit begins when
    // mayBeginEdit allows it for that line.
    virtual void receiveCharacter(int code) = 0;
    // Whether a line is being edited in place.
    virtual bool editing() const = 0;
    // Ends an edit in progress. keep: the typed text is taken, as a focus loss takes it;
    // otherwise it is discarded. Nothing happens without an edit.
    virtual void endEdit(bool keep) = 0;

    // The owner's say over in-place edits: whether an edit may begin on a line, and the end of
    // every edit with the text kept, or nothing when it was discarded.
    using MayBeginEdit = std::function<bool(int line)>;
    using EditEnded = std::function<void(const std::optional<std::string>& keptText)>;
    virtual void setEditHandlers(MayBeginEdit mayBeginEdit, EditEnded editEnded) = 0;
};

// The four controls, in the order the page creates them.
struct MacroEditorControls {
    FieldControl& repeatField;   // 10004
    FieldControl& nameField;     // 10000
    ListControl& macroList;      // 10001
    EventListControl& eventList; // 10002
};

} // namespace virevur
