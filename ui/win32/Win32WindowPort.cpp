#include "ui/win32/Win32WindowPort.h"

#include "ui/win32/GdiPainter.h"
#include "ui/win32/Win32MainWindow.h"

#include <future>
#include <memory>

namespace virevur
{

Win32WindowPort::Win32WindowPort(std::wstring caption)
    : m_caption(std::move(caption)), m_windowThread(std::this_thread::get_id())
{
}

Win32WindowPort::~Win32WindowPort()
{
    detach();
}

void Win32WindowPort::attach(HWND window)
{
    std::lock_guard lock(m_mutex);
    m_window = window;
}

void Win32WindowPort::detach()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_window = nullptr;
        dropped.swap(m_tasks);
    }
    // Dropped outside the lock: a dropped task may wake a waiting worker.
}

bool Win32WindowPort::post(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (!m_window)
        return false;
    const bool wake = m_tasks.empty();
    m_tasks.push_back(std::move(task));
    // One message for a run of tasks: the handler takes all that are queued.
    if (wake)
        PostMessageW(m_window, kRunTasksMessage, 0, 0);
    return true;
}

void Win32WindowPort::runTasks()
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

void Win32WindowPort::present(const std::wstring& text)
{
    if (presentMessage) {
        presentMessage(m_caption, text);
        return;
    }
    HWND owner;
    {
        std::lock_guard lock(m_mutex);
        owner = m_window;
    }
    MessageBoxW(owner, text.c_str(), m_caption.c_str(), MB_OK);
}

void Win32WindowPort::showMessage(std::string_view text)
{
    const std::wstring wide = wideFromUtf8(text);
    if (onWindowThread()) {
        present(wide);
        return;
    }
    // A worker waits until the user has dismissed the box on the window thread, or until the
    // window has ended without showing it.
    // The task holds the only reference to the promise: a task dropped with the window breaks
    // it, and the wait below ends.
    auto shown = std::make_shared<std::promise<void>>();
    std::future<void> done = shown->get_future();
    if (!post([this, wide, shown = std::move(shown)] {
            present(wide);
            shown->set_value();
        }))
        return;
    try {
        done.get();
    } catch (const std::future_error&) {
        // Dropped with the window.
    }
}

void Win32WindowPort::requestRepaint()
{
    std::lock_guard lock(m_mutex);
    if (m_window)
        PostMessageW(m_window, kRepaintMessage, 0, 0);
}

void Win32WindowPort::requestPromptRepaint()
{
    std::lock_guard lock(m_mutex);
    if (m_window)
        PostMessageW(m_window, kRepaintMessage, 1, 0);
}

void Win32WindowPort::reportMouseChange(const MouseChange& change)
{
    post([this, change] {
        if (onMouseChange)
            onMouseChange(change);
    });
}

} // namespace virevur
