#pragma once

#include "platform/TrayIcon.h"

#include <string_view>

#include <windows.h>

#include <shellapi.h>

namespace virevur
{

// The tray icon through Shell_NotifyIconW, owned by a hidden window of its own that receives the
// icon's callback message. The callbacks use the notification area's original protocol (no
// NIM_SETVERSION): the first argument is the icon id and the second the plain mouse message, so
// a double-click arrives as WM_LBUTTONDBLCLK and a right click as WM_RBUTTONUP, as TrayIcon
// promises; the menu is left to the owner (notify with kRightButtonUp).
//
// The same icon carries the program's balloon notifications; when no icon is shown, a balloon
// gets a temporary icon of its own that goes when the balloon ends.
//
// Construct, use and destroy on the window thread: the hidden window belongs to the thread that
// made it, so notify runs there, from the thread's message loop.
class Win32TrayIcon final : public TrayIcon
{
public:
    // The message the notification area sends to the hidden window for each action on the icon.
    static constexpr UINT kCallbackMessage = WM_USER + 1;
    // The id of the temporary icon that carries a balloon while the program's icon is not shown.
    static constexpr UINT kBalloonIconId = 1;

    // icon: the program's icon; the caller keeps it alive as long as this object.
    explicit Win32TrayIcon(HICON icon);
    ~Win32TrayIcon() override;
    Win32TrayIcon(const Win32TrayIcon&) = delete;
    Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

    bool hostAvailable() const override;
    void add() override;
    void remove() override;
    bool shown() const override { return m_shown; }

    // Shows a balloon with title and text (cut to what the notification area holds) on the
    // program's icon, or on a temporary icon when that is not shown; a new balloon replaces the
    // one shown. False when the notification area refused it.
    bool showBalloon(std::wstring_view title, std::wstring_view text);
    // Whether the temporary balloon icon is up.
    bool balloonIconShown() const { return m_balloonIconShown; }

    // The hidden window that owns the icons (the notification area's view of this program).
    HWND window() const { return m_window; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    NOTIFYICONDATAW record(UINT id) const;
    bool addIcon(UINT id);
    void removeBalloonIcon();

    HICON m_icon;
    HWND m_window = nullptr;
    UINT m_taskbarCreated = 0;
    bool m_shown = false;
    bool m_balloonIconShown = false;
};

} // namespace virevur
