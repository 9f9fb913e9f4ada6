// The Win32 window's port: what worker threads ask of the window reaches the window thread.
#include "ui/win32/Win32MainWindow.h"
#include "ui/win32/Win32WindowPort.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace virevur;

namespace
{

// A plain window standing in for the main window: records the port's messages, runs its tasks.
struct PortWindow {
    static inline Win32WindowPort* port = nullptr;
    static inline std::vector<UINT> seen;
    static inline std::vector<WPARAM> repaintKinds;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kRunTasksMessage && port) {
            seen.push_back(message);
            port->runTasks();
            return 0;
        }
        if (message == kRepaintMessage) {
            seen.push_back(message);
            repaintKinds.push_back(wParam);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND hwnd = nullptr;
    PortWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VirevurPortTestWindow";
        RegisterClassW(&windowClass);
        hwnd = CreateWindowExW(0, L"VirevurPortTestWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        seen.clear();
        repaintKinds.clear();
    }
    ~PortWindow() { DestroyWindow(hwnd); }
};

// Runs the window thread's messages until done() or the time is up.
bool pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(Win32WindowPortTest, RepaintsFromAWorkerArePostedNotPainted)
{
    PortWindow window;
    Win32WindowPort port(L"virevur");
    PortWindow::port = &port;
    port.attach(window.hwnd);
    std::thread worker([&] {
        port.requestRepaint();
        port.requestPromptRepaint();
    });
    worker.join();
    // Nothing happened on the worker: both wait in the window thread's queue.
    EXPECT_TRUE(PortWindow::seen.empty());
    ASSERT_TRUE(pumpUntil([] { return PortWindow::repaintKinds.size() == 2; }));
    EXPECT_EQ(PortWindow::repaintKinds, (std::vector<WPARAM>{0, 1}));
    PortWindow::port = nullptr;
}

TEST(Win32WindowPortTest, AWorkersMessageIsShownOnTheWindowThreadAndTheWorkerWaitsForIt)
{
    PortWindow window;
    Win32WindowPort port(L"virevur");
    PortWindow::port = &port;
    port.attach(window.hwnd);
    const std::thread::id windowThread = std::this_thread::get_id();
    std::wstring shown;
    std::thread::id shownOn;
    port.presentMessage = [&](const std::wstring& caption, const std::wstring& text) {
        EXPECT_EQ(caption, L"virevur");
        shown = text;
        shownOn = std::this_thread::get_id();
    };
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        port.showMessage("找不到配置文件");
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned) << "the worker went on before the message was shown";
    ASSERT_TRUE(pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(shown, L"找不到配置文件");
    EXPECT_EQ(shownOn, windowThread);
    PortWindow::port = nullptr;
}

TEST(Win32WindowPortTest, ARunTasksMessageFromElsewhereShowsNothing)
{
    PortWindow window;
    Win32WindowPort port(L"virevur");
    PortWindow::port = &port;
    port.attach(window.hwnd);
    int shown = 0;
    port.presentMessage = [&](const std::wstring&, const std::wstring&) { ++shown; };
    // Any program may send the window its message, with anything in it: the message carries
    // nothing, and only what this program queued runs.
    SendMessageW(window.hwnd, kRunTasksMessage, 1, 0);
    SendMessageW(window.hwnd, kRunTasksMessage, 0x12345678, 0x1000);
    EXPECT_EQ(PortWindow::seen.size(), 2u);
    EXPECT_EQ(shown, 0);
    PortWindow::port = nullptr;
}

TEST(Win32WindowPortTest, AWorkerWaitingForAMessageGoesOnWhenTheWindowEnds)
{
    PortWindow window;
    Win32WindowPort port(L"virevur");
    port.attach(window.hwnd);
    bool shown = false;
    port.presentMessage = [&](const std::wstring&, const std::wstring&) { shown = true; };
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        port.showMessage("Overflow!!!");
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    port.detach(); // the window ended before its thread took the task
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(returned);
    worker.join();
    EXPECT_FALSE(shown);
    // A worker's later request returns at once, showing nothing.
    std::thread late([&] {
        port.showMessage("Overflow!!!");
        port.requestRepaint();
    });
    late.join();
    EXPECT_FALSE(shown);
}

} // namespace
