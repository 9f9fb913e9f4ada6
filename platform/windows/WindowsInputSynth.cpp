#include "platform/windows/WindowsInputSynth.h"

#include <windows.h>

namespace virevur
{

// The flag words are those of keybd_event and mouse_event, which SendInput takes unchanged.
static_assert(InputSynth::kExtendedKey == KEYEVENTF_EXTENDEDKEY);
static_assert(InputSynth::kKeyUp == KEYEVENTF_KEYUP);
static_assert(InputSynth::kLeftDown == MOUSEEVENTF_LEFTDOWN);
static_assert(InputSynth::kLeftUp == MOUSEEVENTF_LEFTUP);
static_assert(InputSynth::kRightDown == MOUSEEVENTF_RIGHTDOWN);
static_assert(InputSynth::kRightUp == MOUSEEVENTF_RIGHTUP);
static_assert(InputSynth::kMiddleDown == MOUSEEVENTF_MIDDLEDOWN);
static_assert(InputSynth::kMiddleUp == MOUSEEVENTF_MIDDLEUP);

void WindowsInputSynth::key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags)
{
    if (m_closed || virtualKey == 0)
        return;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags & (kExtendedKey | kKeyUp);
    SendInput(1, &input, sizeof input);
}

void WindowsInputSynth::mouseButton(std::uint32_t flags)
{
    if (m_closed || !decodeMouseButton(flags))
        return;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

std::uint8_t WindowsInputSynth::scanCodeFor(std::uint8_t virtualKey) const
{
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    return scanCode <= 0xFF ? static_cast<std::uint8_t>(scanCode) : 0;
}

} // namespace virevur
