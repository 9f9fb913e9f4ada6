#pragma once

#include <windows.h>

namespace virevur::win32
{

// The about box: an ordinary framed, modal dialog (235 × 55 dialog units, "MS Shell Dlg" at 8
// points, empty caption) with the program's icon at 11, 17, an empty text at 40, 10 and the
// default button "OK" (id 1) at 178, 7; OK, Escape and the close box end it. Its template is
// built in memory. Owner's thread.
class CAboutDlg
{
public:
    // icon: the program's icon, the same as the main window's and the tray's; the caller keeps
    // it alive while the box is shown.
    CAboutDlg(HWND owner, HICON icon) : m_owner(owner), m_icon(icon) {}

    // Shows the box and returns when it has closed: IDOK, IDCANCEL, or -1 when it could not be
    // created.
    INT_PTR run();

private:
    static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);

    HWND m_owner;
    HICON m_icon;
};

} // namespace virevur::win32
