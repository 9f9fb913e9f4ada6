#include "ui/win32/SystemMenu.h"

#include "ui/SystemMenuCommands.h"
#include "ui/win32/AboutBox.h"

#include <string>

namespace virevur::win32
{

void appendAboutEntry(HWND window)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    const std::string_view text = kAboutEntryText; // plain ASCII
    const std::wstring entry(text.begin(), text.end());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, entry.c_str());
}

bool handleSystemCommand(HWND window, WPARAM command, HICON icon)
{
    switch (systemMenuAction(static_cast<int>(command & 0xFFFF))) {
    case SystemMenuAction::ShowAbout:
        CAboutDlg(window, icon).run();
        return true;
    case SystemMenuAction::MinimiseInPlace:
        ShowWindow(window, SW_MINIMIZE);
        return true;
    case SystemMenuAction::Default:
        return false;
    }
    return false;
}

} // namespace virevur::win32
