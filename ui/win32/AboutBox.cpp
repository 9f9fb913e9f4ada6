#include "ui/win32/AboutBox.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace virevur::win32
{
namespace
{

// An in-memory dialog template: DLGTEMPLATE and its DLGITEMTEMPLATEs with their variable-length
// parts, as the dialog manager reads them (WORDs, items aligned on DWORDs).
class DialogTemplate
{
public:
    DialogTemplate(DWORD style, short width, short height, std::wstring_view caption,
                   WORD pointSize, std::wstring_view font)
    {
        DLGTEMPLATE head{};
        head.style = style | DS_SETFONT;
        head.cx = width;
        head.cy = height;
        append(&head, sizeof head);
        word(0); // no menu
        word(0); // the dialog class
        text(caption);
        word(pointSize);
        text(font);
    }

    // kind: the predefined class's atom (0x0080 button, 0x0082 static).
    void item(WORD kind, DWORD style, short x, short y, short width, short height, WORD id,
              std::wstring_view title)
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        DLGITEMTEMPLATE head{};
        head.style = style | WS_CHILD | WS_VISIBLE;
        head.x = x;
        head.y = y;
        head.cx = width;
        head.cy = height;
        head.id = id;
        append(&head, sizeof head);
        word(0xFFFF);
        word(kind);
        text(title);
        word(0); // no creation data
        DLGTEMPLATE dialog;
        std::memcpy(&dialog, m_bytes.data(), sizeof dialog);
        ++dialog.cdit;
        std::memcpy(m_bytes.data(), &dialog, sizeof dialog);
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data()); }

private:
    void append(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    void word(WORD value) { append(&value, sizeof value); }
    void text(std::wstring_view value)
    {
        for (const wchar_t c : value)
            word(static_cast<WORD>(c));
        word(0);
    }

    // The heap gives the DWORD alignment the dialog manager requires of the template's start.
    std::vector<std::uint8_t> m_bytes;
};

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
// The identifier of controls nobody addresses.
constexpr WORD kUnaddressed = 0xFFFF;

} // namespace

INT_PTR CAboutDlg::run()
{
    DialogTemplate dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 235, 55,
                          L"", 8, L"MS Shell Dlg");
    dialog.item(kStaticClass, SS_ICON, 11, 17, 20, 20, kUnaddressed, L"");
    dialog.item(kStaticClass, SS_LEFT | SS_NOPREFIX, 40, 10, 119, 8, kUnaddressed, L"");
    dialog.item(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 178, 7, 50, 16, IDOK,
                L"OK");
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), m_owner,
                                   dialogProcedure, reinterpret_cast<LPARAM>(m_icon));
}

INT_PTR CALLBACK CAboutDlg::dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The icon control is the first control of the template.
        if (const HWND icon = GetWindow(dialog, GW_CHILD))
            SendMessageW(icon, STM_SETICON, static_cast<WPARAM>(lParam), 0);
        return TRUE; // the framework puts the focus on the default button
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace virevur::win32
