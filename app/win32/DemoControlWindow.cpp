#include "app/win32/DemoControlWindow.h"

#include "app/FeatureReportText.h"
#include "device/FunctionCodes.h"
#include "platform/fake/SimulatedMouse.h"
#include "ui/win32/GdiPainter.h"

#include <string>

namespace virevur
{

namespace
{
constexpr wchar_t kClass[] = L"VirevurDemoControls";
constexpr int kFirstButtonId = 100; // K1..K7: 101..107
constexpr int kActivationId = 110;
constexpr int kUnplugId = 111;
constexpr int kReplugId = 112;
constexpr UINT_PTR kLogTimer = 1;
} // namespace

DemoControlWindow::DemoControlWindow(SimulatedMouse& mouse) : m_mouse(mouse) {}

DemoControlWindow::~DemoControlWindow()
{
    if (m_hwnd) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    if (m_font)
        DeleteObject(m_font);
}

bool DemoControlWindow::create(int x, int y)
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &DemoControlWindow::windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return false;
    // Never activated by a click: keys a macro fired from here sends go where they were going.
    m_hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kClass, L"Virevur demo: simulated mouse",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, kWidth,
                             kHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_hwnd)
        return false;
    m_font = createSkinFont({L"Segoe UI", L"Tahoma"}, 9);
    auto button = [this](const wchar_t* text, int id, int bx, int by, int width) {
        HWND made = CreateWindowExW(
            0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, bx, by, width, 26, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    };
    for (int slot = 1; slot <= kButtonCount; ++slot) {
        const int deviceButton = deviceButtonNumber[static_cast<std::size_t>(slot - 1)];
        const std::wstring text =
            L"K" + std::to_wstring(slot) + L" (button " + std::to_wstring(deviceButton) + L")";
        button(text.c_str(), kFirstButtonId + slot, 10 + ((slot - 1) % 4) * 112,
               10 + ((slot - 1) / 4) * 32, 106);
    }
    button(L"Activation click", kActivationId, 10, 80, 140);
    button(L"Unplug", kUnplugId, 160, 80, 100);
    button(L"Replug", kReplugId, 270, 80, 100);
    m_log = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                ES_AUTOVSCROLL,
                            10, 116, 440, 220, m_hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(m_log, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    SetTimer(m_hwnd, kLogTimer, 100, nullptr);
    return true;
}

void DemoControlWindow::append(const wchar_t* line)
{
    if (!m_log)
        return;
    const int end = GetWindowTextLengthW(m_log);
    SendMessageW(m_log, EM_SETSEL, end, end);
    std::wstring text = end > 0 ? L"\r\n" : L"";
    text += line;
    SendMessageW(m_log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void DemoControlWindow::refreshLog()
{
    const auto reports = m_mouse.featureReports();
    for (; m_shown < reports.size(); ++m_shown)
        append(wideFromUtf8(describeFeatureReport(reports[m_shown])).c_str());
}

void DemoControlWindow::noteProgramEnded()
{
    refreshLog();
    append(L"— mouse unplugged: the program ended; Replug starts it again —");
}

LRESULT CALLBACK DemoControlWindow::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                    LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<DemoControlWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (!self->m_hwnd)
        self->m_hwnd = hwnd;
    return self->handle(message, wParam, lParam);
}

LRESULT DemoControlWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == kLogTimer)
            refreshLog();
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id > kFirstButtonId && id <= kFirstButtonId + kButtonCount) {
            // The mouse reports only buttons set to "report to host"; the others act on it.
            m_mouse.clickButton(
                deviceButtonNumber[static_cast<std::size_t>(id - kFirstButtonId - 1)]);
        } else if (id == kActivationId) {
            m_mouse.sendInputReport({SimulatedMouse::kInputReportId, 0});
        } else if (id == kUnplugId) {
            m_mouse.unplug();
            if (onUnplugged)
                onUnplugged();
        } else if (id == kReplugId) {
            m_mouse.replug();
            append(L"— mouse plugged in —");
            if (onReplug)
                onReplug();
        }
        return 0;
    }
    case WM_CLOSE:
        if (onClosed)
            onClosed();
        return 0;
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

} // namespace virevur
