#include "ui/win32/Win32Controls.h"

#include "platform/Unicode.h"

#include <commctrl.h>

#include <utility>

namespace virevur::win32
{

namespace
{

std::wstring wide(std::string_view text)
{
    const std::u16string units = utf8ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

std::string narrow(const std::wstring& text)
{
    return utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

HWND createChild(HWND parent, const wchar_t* windowClass, DWORD style, int id, const SkinRect& rect,
                 HFONT font)
{
    HWND window = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    // The list's line height and the editor's font follow the font the control measures with;
    // the control-colour rule selects the same one for drawing.
    if (window && font)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

} // namespace

const std::vector<std::wstring>& ControlColours::faceCandidates()
{
    static const std::vector<std::wstring> faces{L"宋体",
                                                 L"SimSun",
                                                 L"Microsoft YaHei",
                                                 L"微软雅黑",
                                                 L"Noto Sans CJK SC",
                                                 L"Noto Serif CJK SC",
                                                 L"Noto Sans CJK TC",
                                                 L"WenQuanYi Zen Hei"};
    return faces;
}

bool fontFaceInstalled(const std::wstring& face)
{
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

ControlColours::ControlColours()
{
    for (const std::wstring& face : faceCandidates()) {
        if (fontFaceInstalled(face)) {
            m_face = face;
            break;
        }
    }
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    m_font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, m_face.c_str());
    m_brush = CreateSolidBrush(kBackground);
}

ControlColours::~ControlColours()
{
    if (m_font)
        DeleteObject(m_font);
    if (m_brush)
        DeleteObject(m_brush);
}

bool ControlColours::handleMessage(UINT message, WPARAM wParam, LRESULT& result) const
{
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX && message != WM_CTLCOLORSTATIC)
        return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SelectObject(dc, m_font);
    SetTextColor(dc, kText);
    SetBkColor(dc, kBackground);
    result = reinterpret_cast<LRESULT>(m_brush);
    return true;
}

Win32EditField::Win32EditField(HWND parent, int id, const SkinRect& rect, HFONT font)
    // Scrolling sideways as the text grows: the field does not limit what can be typed.
    : m_window(
          createChild(parent, L"EDIT", ES_CENTER | ES_WANTRETURN | ES_AUTOHSCROLL, id, rect, font))
{
}

Win32EditField::~Win32EditField()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

std::string Win32EditField::text() const
{
    return narrow(windowText(m_window));
}

void Win32EditField::setText(std::string_view text)
{
    SetWindowTextW(m_window, wide(text).c_str());
}

void Win32EditField::setEnabled(bool enabled)
{
    EnableWindow(m_window, enabled ? TRUE : FALSE);
}

bool Win32EditField::isEnabled() const
{
    return IsWindowEnabled(m_window) != FALSE;
}

Win32ListBox::Win32ListBox(HWND parent, int id, const SkinRect& rect, HFONT font)
    : m_window(createChild(parent, L"LISTBOX", WS_VSCROLL | LBS_NOTIFY, id, rect, font))
{
}

Win32ListBox::~Win32ListBox()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

int Win32ListBox::lineCount() const
{
    const LRESULT count = SendMessageW(m_window, LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::wstring Win32ListBox::wideLineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const LRESULT length = SendMessageW(m_window, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (length == LB_ERR || length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(m_window, LB_GETTEXT, static_cast<WPARAM>(line),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

std::string Win32ListBox::lineText(int line) const
{
    return narrow(wideLineText(line));
}

void Win32ListBox::appendLine(std::string_view text)
{
    // Unsorted: a new string goes to the end.
    SendMessageW(m_window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
}

void Win32ListBox::removeLine(int line)
{
    if (line >= 0 && line < lineCount())
        SendMessageW(m_window, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
}

void Win32ListBox::removeAllLines()
{
    // The last first, as one line at a time would; one redraw at the end.
    SendMessageW(m_window, WM_SETREDRAW, FALSE, 0);
    for (int line = lineCount() - 1; line >= 0; --line)
        SendMessageW(m_window, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
    SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_window, nullptr, TRUE);
}

int Win32ListBox::selectedLine() const
{
    const LRESULT line = SendMessageW(m_window, LB_GETCURSEL, 0, 0);
    return line == LB_ERR ? -1 : static_cast<int>(line);
}

void Win32ListBox::selectLine(int line)
{
    // A line that does not exist (-1 included) leaves none selected.
    SendMessageW(m_window, LB_SETCURSEL,
                 static_cast<WPARAM>(line >= 0 && line < lineCount() ? line : -1), 0);
}

void Win32ListBox::takeFocus()
{
    SetFocus(m_window);
}

CEditableListBox::CEditableListBox(HWND parent, int id, const SkinRect& rect, HFONT font)
    : Win32ListBox(parent, id, rect, font)
{
    if (m_window)
        SetWindowSubclass(m_window, listProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void CEditableListBox::appendLine(std::string_view text)
{
    if (shownText)
        Win32ListBox::appendLine(shownText(text));
    else
        Win32ListBox::appendLine(text);
}

CEditableListBox::~CEditableListBox()
{
    // Going with the list: no edit result is reported from a list that is being destroyed.
    m_editEnded = nullptr;
    if (HWND editor = std::exchange(m_editHelper, nullptr); editor && IsWindow(editor))
        DestroyWindow(editor);
    if (m_window && IsWindow(m_window))
        RemoveWindowSubclass(m_window, listProc, 0);
}

ScreenRect CEditableListBox::clientRectOnScreen() const
{
    RECT area{};
    GetClientRect(m_window, &area);
    POINT topLeft{area.left, area.top};
    ClientToScreen(m_window, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + (area.right - area.left),
            topLeft.y + (area.bottom - area.top)};
}

int CEditableListBox::firstVisibleLine() const
{
    const LRESULT top = SendMessageW(m_window, LB_GETTOPINDEX, 0, 0);
    return top == LB_ERR ? 0 : static_cast<int>(top);
}

int CEditableListBox::lineHeight() const
{
    const LRESULT height = SendMessageW(m_window, LB_GETITEMHEIGHT, 0, 0);
    return height == LB_ERR ? 0 : static_cast<int>(height);
}

void CEditableListBox::receiveCharacter(int code)
{
    const std::optional<int> begins = m_edit.characterTyped(code, selectedLine(), m_mayBeginEdit);
    if (!begins)
        return;
    const int line = *begins;
    RECT lineArea{};
    SendMessageW(m_window, LB_GETITEMRECT, static_cast<WPARAM>(line),
                 reinterpret_cast<LPARAM>(&lineArea));
    const ScreenRect area =
        InPlaceLineEdit::editorRect({lineArea.left, lineArea.top, lineArea.right, lineArea.bottom});
    HWND editor = CreateWindowExW(
        0, L"EDIT", wideLineText(line).c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
        area.left, area.top, area.right - area.left, area.bottom - area.top, m_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), GetModuleHandleW(nullptr), nullptr);
    if (!editor)
        return;
    SetWindowLongPtrW(editor, GWL_EXSTYLE,
                      GetWindowLongPtrW(editor, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(editor, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SendMessageW(editor, WM_SETFONT, static_cast<WPARAM>(SendMessageW(m_window, WM_GETFONT, 0, 0)),
                 TRUE);
    SetWindowSubclass(editor, editHelperProc, 0, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(editor, EM_SETSEL, 0, -1);
    m_editHelper = editor;
    m_edit.began(line);
    SetFocus(editor);
}

void CEditableListBox::endEdit(bool keep)
{
    HWND editor = m_editHelper;
    if (!editor)
        return;
    // Taken at once: destroying the editor moves the focus, and the editor's focus loss ends an
    // edit, which must then find none (the owner hears of each edit once).
    m_editHelper = nullptr;
    const std::wstring newText = windowText(editor);
    const InPlaceLineEdit::Ending ending =
        m_edit.end(keep, narrow(newText), lineCount(), [this](int line) { return lineText(line); });
    const bool hadFocus = GetFocus() == editor;
    if (ending.replaceLine != -1) {
        const int line = ending.replaceLine;
        const std::wstring oldText = wideLineText(line);
        SendMessageW(m_window, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
        const LRESULT position = SendMessageW(m_window, LB_INSERTSTRING, static_cast<WPARAM>(line),
                                              reinterpret_cast<LPARAM>(newText.c_str()));
        if (position != LB_ERR && position != LB_ERRSPACE) {
            SendMessageW(m_window, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
            SendMessageW(GetParent(m_window), kListLineChanged, static_cast<WPARAM>(position),
                         reinterpret_cast<LPARAM>(oldText.c_str()));
        }
    }
    if (hadFocus)
        SetFocus(m_window);
    RemoveWindowSubclass(editor, editHelperProc, 0);
    DestroyWindow(editor);
    if (m_editEnded)
        m_editEnded(ending.keptText);
    SendMessageW(GetParent(m_window), kListEditEnded, 0, 0);
}

void CEditableListBox::setEditHandlers(MayBeginEdit mayBeginEdit, EditEnded editEnded)
{
    m_mayBeginEdit = std::move(mayBeginEdit);
    m_editEnded = std::move(editEnded);
}

LRESULT CALLBACK CEditableListBox::listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self)
{
    auto& list = *reinterpret_cast<CEditableListBox*>(self);
    switch (message) {
    case WM_CHAR:
        // The character goes on to the list's own handling whether or not an edit began.
        list.receiveCharacter(static_cast<int>(wParam));
        break;
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
        // The editor would stay where its line was: the edit ends first, keeping the text.
        list.endEdit(true);
        break;
    case kEditHelperEnded:
        list.endEdit(wParam != 0);
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, listProc, 0);
        list.m_editHelper = nullptr;
        list.m_window = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK CEditableListBox::editHelperProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR list)
{
    // The key or focus message has its ordinary handling first; the end of the edit, which
    // destroys this editor, comes after it.
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    HWND listWindow = reinterpret_cast<CEditableListBox*>(list)->m_window;
    switch (message) {
    case WM_KEYUP:
        if (wParam == VK_RETURN)
            SendMessageW(listWindow, kEditHelperEnded, 1, 0);
        else if (wParam == VK_ESCAPE)
            SendMessageW(listWindow, kEditHelperEnded, 0, 0);
        break;
    case WM_KILLFOCUS:
        SendMessageW(listWindow, kEditHelperEnded, 1, 0);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, editHelperProc, 0);
        break;
    default:
        break;
    }
    return result;
}

} // namespace virevur::win32
