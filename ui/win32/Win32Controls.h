#pragma once

#include "macros/InPlaceLineEdit.h"
#include "macros/MacroEditorControls.h"
#include "ui/SkinLayout.h"

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace virevur::win32
{

// The messages between the event list, its in-place editor and the list's parent.
inline constexpr UINT kEditHelperEnded = 0x8841;     // editor -> list; wParam 1: keep, 0: discard
inline constexpr UINT kListLineChanged = 0x8840;     // list -> parent; wParam line, lParam old text
inline constexpr UINT kListEditEnded = WM_USER + 10; // list -> parent, (0, 0)

// The font and colours of the advanced page's controls: white text on RGB(30, 30, 30) in a
// 10-point face that has the Chinese characters. The face is the first installed of a list
// ("宋体", its English name, Microsoft YaHei, then the Noto CJK faces), since a face that is
// missing would be replaced by one that shows boxes. Made once, kept until destroyed. Window
// thread.
class ControlColours
{
public:
    static constexpr COLORREF kText = RGB(255, 255, 255);
    static constexpr COLORREF kBackground = RGB(30, 30, 30);
    // The faces tried, in order.
    static const std::vector<std::wstring>& faceCandidates();

    ControlColours();
    ~ControlColours();
    ControlColours(const ControlColours&) = delete;
    ControlColours& operator=(const ControlColours&) = delete;

    HFONT font() const { return m_font; }
    // The face the font was made of ("" when none of the list is installed: the system's).
    const std::wstring& face() const { return m_face; }

    // WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC (a disabled edit field) from a
    // child control: the font and colours go into its device context and the background brush
    // is the answer. Other messages: false.
    bool handleMessage(UINT message, WPARAM wParam, LRESULT& result) const;

private:
    HFONT m_font = nullptr;
    HBRUSH m_brush = nullptr;
    std::wstring m_face;
};

// Whether a face of that name is installed.
bool fontFaceInstalled(const std::wstring& face);

// A single-line edit field with centred text (the name field and the repeat field).
class Win32EditField final : public FieldControl
{
public:
    Win32EditField(HWND parent, int id, const SkinRect& rect, HFONT font);
    ~Win32EditField() override;
    Win32EditField(const Win32EditField&) = delete;
    Win32EditField& operator=(const Win32EditField&) = delete;

    std::string text() const override;
    void setText(std::string_view text) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// An unsorted list box with a vertical scroll bar that tells its parent of the user's selection
// changes (LBN_SELCHANGE); a selection made by the program raises none.
class Win32ListBox : public virtual ListControl
{
public:
    Win32ListBox(HWND parent, int id, const SkinRect& rect, HFONT font);
    ~Win32ListBox() override;
    Win32ListBox(const Win32ListBox&) = delete;
    Win32ListBox& operator=(const Win32ListBox&) = delete;

    int lineCount() const override;
    std::string lineText(int line) const override;
    void appendLine(std::string_view text) override;
    void removeLine(int line) override;
    void removeAllLines() override;
    int selectedLine() const override;
    void selectLine(int line) override;
    void takeFocus() override;
    HWND handle() const { return m_window; }

protected:
    std::wstring wideLineText(int line) const;

    HWND m_window = nullptr;
};

// The event list: a list box whose selected line can be edited in place by CEditHelper, a
// framed edit control over the line. The character code 1 (Control+A, or the modify-delay
// command) opens it with the line's text selected when the owner allows; Enter released keeps
// the text, Escape released discards it, a focus loss keeps it, and so does a resize or a scroll
// of the list. A kept, changed text replaces the line, which stays selected, and the parent gets
// kListLineChanged; however the edit ends, the owner's editEnded runs, then the parent gets
// kListEditEnded.
class CEditableListBox final : public Win32ListBox, public EventListControl
{
public:
    CEditableListBox(HWND parent, int id, const SkinRect& rect, HFONT font);
    ~CEditableListBox() override;

    ScreenRect clientRectOnScreen() const override;
    int firstVisibleLine() const override;
    int lineHeight() const override;
    void receiveCharacter(int code) override;
    bool editing() const override { return m_editHelper != nullptr; }
    void endEdit(bool keep) override;
    void setEditHandlers(MayBeginEdit mayBeginEdit, EditEnded editEnded) override;
    // A new line shows as shownText makes it (the program's language); lineText reads back what
    // shows, which for the delay lines, the only lines edited in place, is what was given.
    void appendLine(std::string_view text) override;
    std::function<std::string(std::string_view)> shownText;

    int editIndex() const { return m_edit.editIndex(); }
    int pendingChar() const { return m_edit.pendingChar(); }
    // The editor while a line is being edited, else nullptr.
    HWND editHelper() const { return m_editHelper; }

private:
    static LRESULT CALLBACK listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK editHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR list);

    MayBeginEdit m_mayBeginEdit;
    EditEnded m_editEnded;
    InPlaceLineEdit m_edit;
    HWND m_editHelper = nullptr;
};

} // namespace virevur::win32
