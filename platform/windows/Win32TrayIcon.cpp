#include "platform/windows/Win32TrayIcon.h"

#include <cwchar>

namespace virevur
{
namespace
{

constexpr wchar_t kWindowClass[] = L"VirevurTrayIconOwner";
constexpr UINT_PTR kBalloonTimer = 1;
// The temporary icon goes when its balloon ends; should the notification area never say so,
// it goes after this long all the same, so that no stray icon stays behind.
constexpr UINT kBalloonIconLifetimeMs = 30'000;

// Copies text into a fixed field of the notification record, cut to fit with its terminator and
// never between the two halves of a surrogate pair.
template <std::size_t N> void copyCut(wchar_t (&field)[N], std::wstring_view text)
{
    std::size_t length = text.size();
    if (length > N - 1) {
        length = N - 1;
        if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
            --length;
    }
    std::wmemcpy(field, text.data(), length);
    field[length] = L'\0';
}

bool isUserAction(LPARAM message)
{
    return message == TrayIcon::kLeftButtonUp || message == TrayIcon::kLeftDoubleClick ||
           message == TrayIcon::kRightButtonUp || message == TrayIcon::kMiddleButtonUp;
}

} // namespace

Win32TrayIcon::Win32TrayIcon(HICON icon) : m_icon(icon)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when an earlier icon registered it
    // A hidden top-level window rather than a message-only one: the notification area announces
    // its restart ("TaskbarCreated") by a broadcast, which message-only windows never receive.
    // Not titled "Virevur": later starts of the program find the main window by that title.
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, instance, this);
    m_taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
}

Win32TrayIcon::~Win32TrayIcon()
{
    remove();
    removeBalloonIcon();
    if (m_window)
        DestroyWindow(m_window);
}

bool Win32TrayIcon::hostAvailable() const
{
    // The notification area is a part of the taskbar window of the desktop's shell.
    return FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
}

NOTIFYICONDATAW Win32TrayIcon::record(UINT id) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = m_window;
    data.uID = id;
    return data;
}

bool Win32TrayIcon::addIcon(UINT id)
{
    NOTIFYICONDATAW data = record(id);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = m_icon;
    lstrcpynW(data.szTip, L"Virevur", ARRAYSIZE(data.szTip)); // TrayIcon::kTip
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void Win32TrayIcon::add()
{
    // The program's icon carries the balloons from now on; two alike side by side would puzzle.
    removeBalloonIcon();
    if (m_shown) {
        NOTIFYICONDATAW data = record(kIconId);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    // Shown from now on even when the notification area is not up yet: its start announcement
    // brings the icon in then.
    addIcon(kIconId);
    m_shown = true;
}

void Win32TrayIcon::remove()
{
    if (!m_shown)
        return;
    NOTIFYICONDATAW data = record(kIconId);
    Shell_NotifyIconW(NIM_DELETE, &data);
    m_shown = false;
}

bool Win32TrayIcon::showBalloon(std::wstring_view title, std::wstring_view text)
{
    const UINT id = m_shown ? static_cast<UINT>(kIconId) : kBalloonIconId;
    if (!m_shown && !m_balloonIconShown) {
        if (!addIcon(kBalloonIconId))
            return false;
        m_balloonIconShown = true;
    }
    NOTIFYICONDATAW data = record(id);
    data.uFlags = NIF_INFO;
    copyCut(data.szInfoTitle, title);
    copyCut(data.szInfo, text);
    // The program's own icon in the balloon; no sound, as a DPI button may be pressed often.
    data.dwInfoFlags = NIIF_USER | NIIF_NOSOUND;
    data.hBalloonIcon = m_icon;
    const bool ok = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    if (id == kBalloonIconId) {
        if (ok)
            SetTimer(m_window, kBalloonTimer, kBalloonIconLifetimeMs, nullptr);
        else
            removeBalloonIcon();
    }
    return ok;
}

void Win32TrayIcon::removeBalloonIcon()
{
    if (!m_balloonIconShown)
        return;
    KillTimer(m_window, kBalloonTimer);
    NOTIFYICONDATAW data = record(kBalloonIconId);
    Shell_NotifyIconW(NIM_DELETE, &data);
    m_balloonIconShown = false;
}

LRESULT CALLBACK Win32TrayIcon::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->m_window == window)
        return self->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32TrayIcon::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCallbackMessage) {
        if (wParam == static_cast<WPARAM>(kIconId)) {
            if (isUserAction(lParam) && notify)
                notify(kIconId, static_cast<int>(lParam));
        } else if (wParam == kBalloonIconId) {
            if (lParam == NIN_BALLOONTIMEOUT || lParam == NIN_BALLOONUSERCLICK ||
                lParam == NIN_BALLOONHIDE)
                removeBalloonIcon();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kBalloonTimer) {
        removeBalloonIcon();
        return 0;
    }
    if (m_taskbarCreated != 0 && message == m_taskbarCreated) {
        // The notification area started anew (Explorer restarted) and knows no icons.
        m_balloonIconShown = false;
        KillTimer(m_window, kBalloonTimer);
        if (m_shown)
            addIcon(kIconId);
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

} // namespace virevur
