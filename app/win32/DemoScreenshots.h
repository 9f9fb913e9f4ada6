#pragma once

#include <windows.h>

#include <filesystem>

namespace virevur
{

class Win32Program;

// Saves what the screen shows of the area as a PNG file (WIC's encoder). COM is initialised on
// the calling thread. False when the screen could not be read or the file not written.
bool saveScreenArea(const RECT& area, const std::filesystem::path& file);

// virevur-demo --screenshots: the main page, the function picker open below the K4 label and
// the advanced page, each saved from the screen as the window shows it (windows-main.png,
// windows-picker.png, windows-advanced.png in folder); leftOut (the demo's control window) stays
// out of the pictures. Window thread, with the program's window shown; the thread's messages
// are handled meanwhile. False when a picture was not saved.
bool saveDemoScreenshots(Win32Program& program, const std::filesystem::path& folder, HWND leftOut);

} // namespace virevur
