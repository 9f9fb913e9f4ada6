#pragma once

#include "platform/WindowPort.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace virevur
{

// Records message boxes (answered at once) and reported mouse changes, and counts repaint
// requests. Thread-safe.
class RecordingWindowPort final : public WindowPort
{
public:
    void showMessage(std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.emplace_back(text);
    }
    void requestRepaint() override { m_repaints.fetch_add(1); }
    // Counted as a repaint, and also on its own.
    void requestPromptRepaint() override
    {
        m_promptRepaints.fetch_add(1);
        m_repaints.fetch_add(1);
    }
    void reportMouseChange(const MouseChange& change) override
    {
        std::lock_guard lock(m_mutex);
        m_changes.push_back(change);
    }

    std::vector<std::string> messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    int repaints() const { return m_repaints.load(); }
    int promptRepaints() const { return m_promptRepaints.load(); }
    std::vector<MouseChange> changes() const
    {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
    std::vector<MouseChange> m_changes;
    std::atomic<int> m_repaints{0};
    std::atomic<int> m_promptRepaints{0};
};

} // namespace virevur
