#pragma once

#include <functional>

namespace virevur
{

// The main window's icon in the desktop's notification area (the tray). The desktop adapter is
// QSystemTrayIcon (an XEmbed tray icon or a StatusNotifierItem); tests use a recording fake.
// Window thread only; the callbacks also arrive on the window thread, never from inside the
// platform's own event handling of the icon (so they may remove the icon).
class TrayIcon
{
public:
    // The id the icon carries towards its owner: every user action on the icon names it.
    static constexpr int kIconId = 153;
    // The text shown when the pointer rests on the icon.
    static constexpr const char* kTip = "Virevur";

    // What the user did to the icon, as the owner's mouse message for it: a left click (up), a
    // left double-click, a right-button release (asks for the menu) or a middle click (up).
    static constexpr int kLeftButtonUp = 0x202;
    static constexpr int kLeftDoubleClick = 0x203;
    static constexpr int kRightButtonUp = 0x205;
    static constexpr int kMiddleButtonUp = 0x208;

    virtual ~TrayIcon() = default;

    // True when the desktop has a notification area now (it may appear or go later).
    virtual bool hostAvailable() const = 0;
    // Puts the icon (the program's icon, tip kTip) into the notification area. A new icon each
    // time: the one shown before, if any, is replaced.
    virtual void add() = 0;
    // Takes the icon away; nothing happens when none is shown.
    virtual void remove() = 0;
    virtual bool shown() const = 0;

    // Each user action on the icon: (kIconId, one of the mouse messages above). A right-button
    // release arrives only where the program draws the tray menu itself.
    std::function<void(int iconId, int mouseMessage)> notify;
    // A command chosen from the tray menu where the notification area draws that menu itself
    // (a StatusNotifierItem host renders it from the menu the program exported).
    std::function<void(int command)> menuCommand;
};

} // namespace virevur
