#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace virevur::win32
{

// The program's name as its message boxes show it: the executable's file name without its
// extension ("virevur" for virevur.exe).
std::wstring programName();

// The program's message box: the UTF-8 text, the program's name as caption, one OK button,
// modal to owner (which may be null). Returns when the user has dismissed it. Owner's thread.
void showProgramMessage(HWND owner, std::string_view text);

} // namespace virevur::win32
