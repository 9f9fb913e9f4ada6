#pragma once

#include "platform/WindowPort.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace virevur
{

// The WindowPort of the Win32 main window: repaints and everything else a worker thread asks
// for are posted to the window thread's message queue (the window's kRunTasksMessage), never
// carried out on the caller's thread. Any thread, except where said.
class Win32WindowPort final : public WindowPort
{
public:
    // Made on the window thread, which is the one the tasks run on.
    explicit Win32WindowPort(std::wstring caption);
    ~Win32WindowPort() override;

    // The window the tasks are posted to (window thread, once it exists).
    void attach(HWND window);
    // The window has ended: tasks still queued are dropped (a worker waiting for its message
    // box returns), later ones are ignored. Window thread.
    void detach();
    // Runs the queued tasks (the window's handler of kRunTasksMessage). Window thread.
    void runTasks();
    // Queues a task for the window thread; false when the window has ended.
    bool post(std::function<void()> task);
    bool onWindowThread() const { return std::this_thread::get_id() == m_windowThread; }

    // Shows a message box with the caption; replaced by the message box of the program's own
    // look when one is wired in. Window thread.
    std::function<void(const std::wstring& caption, const std::wstring& text)> presentMessage;
    // A change made on the mouse, on the window thread (notifications).
    std::function<void(const MouseChange&)> onMouseChange;

    // WindowPort
    void showMessage(std::string_view text) override;
    void requestRepaint() override;
    void requestPromptRepaint() override;
    void reportMouseChange(const MouseChange& change) override;

private:
    void present(const std::wstring& text);

    std::wstring m_caption;
    std::thread::id m_windowThread;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    HWND m_window = nullptr; // under m_mutex
};

} // namespace virevur
