#include "platform/windows/HookKeyboardCapture.h"

#include <utility>

namespace virevur
{

namespace
{

// The capture whose hook is installed; the hook runs on the thread that installed it.
HookKeyboardCapture* installed = nullptr;

constexpr UINT kDeliverKeys = WM_APP + 0x51;
constexpr wchar_t kDeliveryClass[] = L"VirevurKeyboardCaptureDelivery";
constexpr DWORD kRightShiftScanCode = 0x36;

} // namespace

HookKeyboardCapture::HookKeyboardCapture(TimeOfDayClock& clock) : m_clock(clock) {}

HookKeyboardCapture::~HookKeyboardCapture()
{
    stop();
    if (m_delivery)
        DestroyWindow(m_delivery);
}

std::uint8_t HookKeyboardCapture::sidedVirtualKey(DWORD virtualKey, DWORD scanCode, bool extended)
{
    switch (virtualKey) {
    case VK_SHIFT:
        return scanCode == kRightShiftScanCode ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return virtualKey <= 0xFF ? static_cast<std::uint8_t>(virtualKey) : 0;
    }
}

CapturedKey HookKeyboardCapture::capturedKey(WPARAM message, const KBDLLHOOKSTRUCT& event,
                                             std::int32_t timeOfDay)
{
    CapturedKey key;
    key.press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (event.flags & LLKHF_UP)
        key.press = false;
    key.virtualKey =
        sidedVirtualKey(event.vkCode, event.scanCode, (event.flags & LLKHF_EXTENDED) != 0);
    key.timeOfDay = timeOfDay;
    return key;
}

bool HookKeyboardCapture::start(Receiver receiver)
{
    if (m_hook || installed)
        return false;
    if (!m_delivery) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = deliveryProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kDeliveryClass;
        RegisterClassW(&windowClass); // fails harmlessly once registered
        m_delivery = CreateWindowExW(0, kDeliveryClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        if (!m_delivery)
            return false;
        SetWindowLongPtrW(m_delivery, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    m_pending.clear();
    m_receiver = std::move(receiver);
    installed = this;
    m_hook = SetWindowsHookExW(WH_KEYBOARD_LL, hookProc, GetModuleHandleW(nullptr), 0);
    if (!m_hook) {
        installed = nullptr;
        m_receiver = nullptr;
        return false;
    }
    return true;
}

void HookKeyboardCapture::stop()
{
    if (!m_hook)
        return;
    UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    if (installed == this)
        installed = nullptr;
    // Keys taken but not handed on yet are dropped; a delivery message still queued finds none.
    m_pending.clear();
    m_receiver = nullptr;
}

std::uint8_t HookKeyboardCapture::virtualKeyOfWindowKey(const WindowKey& key)
{
    return sidedVirtualKey(key.keycode, key.keysym, key.modifiers != 0);
}

LRESULT CALLBACK HookKeyboardCapture::hookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Every key is swallowed while the hook is installed, whatever the call says.
    if (code < 0 || !installed)
        return 1;
    HookKeyboardCapture& capture = *installed;
    const auto& event = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const CapturedKey key = capturedKey(wParam, event, capture.m_clock.millisecondsOfDay());
    if (key.virtualKey == 0)
        return 1;
    const bool wasEmpty = capture.m_pending.empty();
    capture.m_pending.push_back(key);
    if (wasEmpty)
        PostMessageW(capture.m_delivery, kDeliverKeys, 0, 0);
    return 1;
}

LRESULT CALLBACK HookKeyboardCapture::deliveryProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam)
{
    if (message == kDeliverKeys) {
        if (auto* capture =
                reinterpret_cast<HookKeyboardCapture*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            capture->deliver();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void HookKeyboardCapture::deliver()
{
    // The receiver may stop the capture (and drop what is pending) between two keys.
    while (!m_pending.empty() && m_receiver) {
        const CapturedKey key = m_pending.front();
        m_pending.pop_front();
        Receiver receiver = m_receiver;
        receiver(key);
    }
}

} // namespace virevur
