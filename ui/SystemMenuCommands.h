#pragma once

namespace virevur
{

// Commands of the window's system menu, numbered as the window system numbers them (its own
// commands keep their low four bits for itself: compare them masked with 0xFFF0).
inline constexpr int kRestoreCommand = 0xF120;
inline constexpr int kMoveCommand = 0xF010;
inline constexpr int kMinimiseCommand = 0xF020;
inline constexpr int kCloseCommand = 0xF060;
// The program's own entry, appended after a separator: the about box.
inline constexpr int kAboutCommand = 16;
inline constexpr const char* kAboutEntryText = "&...";

// What the main window does for a system-menu command (as it arrives, low bits included).
enum class SystemMenuAction {
    ShowAbout,       // the program's entry: the about box, modal
    MinimiseInPlace, // to the taskbar, not into the tray
    Default,         // the window system's own handling (close runs the close sequence)
};

constexpr SystemMenuAction systemMenuAction(int command)
{
    if (command == kAboutCommand)
        return SystemMenuAction::ShowAbout;
    if ((command & 0xFFF0) == kMinimiseCommand)
        return SystemMenuAction::MinimiseInPlace;
    return SystemMenuAction::Default;
}

} // namespace virevur
