#pragma once

// Helpers of the tests that drive Win32 windows on the Wine desktop with real input (SendInput),
// under the X server of the test run.

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <windows.h>

namespace virevur::test
{

// Handles this thread's messages until done() holds or the time is up; returns done().
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits (without handling messages: for a worker thread) until find() gives a window.
inline HWND waitForWindow(const std::function<HWND()>& find,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const HWND window = find())
            return window;
        if (std::chrono::steady_clock::now() >= end)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

inline std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

inline std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The windows of the icons in the notification area. Wine keeps each icon in a window of its
// own: a child of its own tray window where the X server has no tray (the test run's Xvfb has
// none), a top-level window docked into the X tray where there is one.
inline std::set<HWND> trayIconWindows()
{
    std::set<HWND> icons;
    const auto collect = [](HWND window, LPARAM found) -> BOOL {
        if (IsWindowVisible(window) && className(window) == L"__winex11_tray_icon")
            reinterpret_cast<std::set<HWND>*>(found)->insert(window);
        return TRUE;
    };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&icons));
    if (const HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr))
        EnumChildWindows(tray, collect, reinterpret_cast<LPARAM>(&icons));
    return icons;
}

// The visible dialog box (class #32770) of this process owned by owner, if any.
inline HWND ownedDialog(HWND owner)
{
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == s->owner && className(window) == L"#32770") {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Types text as the keyboard would for characters it has no key for (VK_PACKET).
inline void typeText(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void pressKey(WORD key)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// clicks presses and releases of a button (MOUSEEVENTF_LEFTDOWN or RIGHTDOWN) at a screen point.
inline void clickAt(POINT at, DWORD buttonDown, int clicks = 1)
{
    SetCursorPos(at.x, at.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int k = 0; k < clicks; ++k) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = buttonDown;
        // Each button's release flag is its press flag shifted left by one.
        inputs[1].mi.dwFlags = buttonDown << 1;
        SendInput(2, inputs, sizeof(INPUT));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace virevur::test
