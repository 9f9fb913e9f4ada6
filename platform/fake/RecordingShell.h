#pragma once

#include "platform/Shell.h"

#include <mutex>
#include <string>
#include <vector>

namespace virevur
{

// Records the desktop actions asked for, by name: "folder", "lock", "calculator", "terminal".
class RecordingShell final : public Shell
{
public:
    void openComputerFolder() override { record("folder"); }
    void lockWorkstation() override { record("lock"); }
    void startCalculator() override { record("calculator"); }
    void startCommandPrompt() override { record("terminal"); }

    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void record(std::string what)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(what));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace virevur
