#pragma once

#include "platform/WindowPort.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace virevur
{

// Records message boxes (answered at once) and counts repaint requests. Thread-safe.
class RecordingWindowPort final : public WindowPort
{
public:
    void showMessage(std::string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_messages.emplace_back(text);
    }
    void requestRepaint() override { m_repaints.fetch_add(1); }

    std::vector<std::string> messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    int repaints() const { return m_repaints.load(); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
    std::atomic<int> m_repaints{0};
};

} // namespace virevur
