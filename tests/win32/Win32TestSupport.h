#pragma once

// Helpers of the tests that drive Win32 windows on the Wine desktop with real input (SendInput),
// under the X server of the test run: a top-level window of the test, a message loop with the
// main window's pre-processing, and a user who types and clicks from another thread.

#include "macros/KeyMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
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
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10),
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
