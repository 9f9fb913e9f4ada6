#include "ui/win32/SkinnedWindow.h"
#include "ui/win32/ResourceIds.h"

namespace virevur
{

namespace
{
constexpr wchar_t kWindowClass[] = L"VirevurSkinnedWindow";

void registerClassOnce()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW; // replaced per window in create()
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No background brush: every window paints all of itself from its pictures.
        windowClass.hbrBackground = nullptr;
        windowClass.lpszClassName = kWindowClass;
        // The program's icon, where the executable carries one.
        windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VIREVUR));
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}
} // namespace

SkinnedWindow::~SkinnedWindow()
{
    destroy();
}

void SkinnedWindow::destroy()
{
    if (!m_hwnd)
        return;
    HWND hwnd = m_hwnd;
    m_hwnd = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

bool SkinnedWindow::create(DWORD exStyle, DWORD style, const wchar_t* title, int x, int y,
                           int width, int height, HWND owner)
{
    registerClassOnce();
    m_hwnd = CreateWindowExW(exStyle, kWindowClass, title, style, x, y, width, height, owner,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hwnd)
        return false;
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
    return true;
}

LRESULT SkinnedWindow::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SkinnedWindow::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* window = reinterpret_cast<SkinnedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window || window->m_hwnd != hwnd)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handle(message, wParam, lParam);
}

} // namespace virevur
