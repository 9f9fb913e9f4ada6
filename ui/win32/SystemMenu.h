#pragma once

#include <windows.h>

namespace virevur::win32
{

// Appends the program's own entry to the window's system menu: a separator, then "&..." with
// command kAboutCommand. Window thread.
void appendAboutEntry(HWND window);

// The main window's WM_SYSCOMMAND handling of its own: the program's entry shows the about box
// (modal, with icon) and minimise minimises the window in place (to the taskbar, never into the
// tray). False for every other command, which the window then leaves to DefWindowProcW (close
// arrives as WM_CLOSE, the close sequence). Window thread.
bool handleSystemCommand(HWND window, WPARAM command, HICON icon);

} // namespace virevur::win32
