#pragma once

// A top-level window of the test on the Wine desktop, a message loop with the main window's
// pre-processing, and a user who types and clicks from another thread through SendInput.

#include "macros/KeyMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace virevur::test
{

using namespace std::chrono_literals;

// The test's main window: its messages go to `handler` first (as the program's window hands
// them to its pieces); what it leaves goes to DefWindowProc.
class TestWindow
{
public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    TestWindow(const wchar_t* title, RECT frame)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        windowClass.lpszClassName = L"VirevurWin32TestWindow";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, title,
                                   WS_POPUP | WS_VISIBLE, frame.left, frame.top,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), this);
    }
    ~TestWindow()
    {
        if (m_window)
            DestroyWindow(m_window);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return m_window; }
    Handler handler;
    // Key messages that reached this window's procedure (wParam of WM_KEYDOWN/UP, WM_CHAR...).
    std::vector<std::pair<UINT, WPARAM>> keys;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) {
            if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
                self->keys.emplace_back(message, wParam);
            LRESULT result = 0;
            if (self->handler && self->handler(window, message, wParam, lParam, result))
                return result;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
};

// The main window's pre-processing of a message about to be dispatched: whether it is
// consumed. Unset: the general key rule only.
using PreFilter = std::function<bool(const MSG&)>;

// Runs the thread's messages until `done` or the time is up; returns whether done.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                      const PreFilter& preFilter = {})
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (preFilter && preFilter(message))
                continue;
            if (keyRuleConsumes({static_cast<KeyMessage::Kind>(message.message >= WM_KEYFIRST &&
                                                                       message.message <= WM_KEYLAST
                                                                   ? message.message
                                                                   : 0),
                                 static_cast<std::uint32_t>(message.wParam)}))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done && done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

inline void pumpFor(std::chrono::milliseconds duration, const PreFilter& preFilter = {})
{
    pumpUntil({}, duration, preFilter);
}

// The user at the keyboard and mouse: every step goes through SendInput, from its own thread
// (the test's thread may be inside a menu's modal loop meanwhile).
class User
{
public:
    ~User() { join(); }

    // Runs the steps on the user's thread, after a first pause.
    void act(std::function<void()> steps)
    {
        join();
        m_thread = std::thread([steps = std::move(steps)] {
            std::this_thread::sleep_for(300ms);
            steps();
        });
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    static void key(WORD virtualKey, bool down)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
        std::this_thread::sleep_for(40ms);
    }
    static void tap(WORD virtualKey)
    {
        key(virtualKey, true);
        key(virtualKey, false);
    }
    // Digits and capital letters as their keys.
    static void type(const std::string& text)
    {
        for (const char c : text)
            tap(static_cast<WORD>(c));
    }
    static void moveTo(POINT screen)
    {
        SetCursorPos(screen.x, screen.y);
        std::this_thread::sleep_for(100ms);
    }
    static void click(DWORD downFlag, DWORD upFlag)
    {
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = downFlag;
        input[1].mi.dwFlags = upFlag;
        SendInput(1, &input[0], sizeof(INPUT));
        std::this_thread::sleep_for(60ms);
        SendInput(1, &input[1], sizeof(INPUT));
        std::this_thread::sleep_for(60ms);
    }
    static void rightClick() { click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }
    static void leftClick() { click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

private:
    std::thread m_thread;
};

inline bool haveDesktop()
{
    return std::getenv("DISPLAY") != nullptr;
}

} // namespace virevur::test
