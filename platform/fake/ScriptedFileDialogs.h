#pragma once

#include "platform/FileDialogs.h"

#include <deque>
#include <vector>

namespace virevur
{

// Answers file dialogs from a queue of scripted choices (a path, or nothing for Cancel) and keeps
// every request it was asked. With the queue empty every dialog is cancelled.
class ScriptedFileDialogs final : public FileDialogs
{
public:
    void answer(std::optional<std::filesystem::path> choice)
    {
        m_answers.push_back(std::move(choice));
    }

    std::optional<std::filesystem::path> choose(const FileDialogRequest& request) override
    {
        m_requests.push_back(request);
        if (m_answers.empty())
            return std::nullopt;
        auto choice = std::move(m_answers.front());
        m_answers.pop_front();
        return choice;
    }

    const std::vector<FileDialogRequest>& requests() const { return m_requests; }

private:
    std::deque<std::optional<std::filesystem::path>> m_answers;
    std::vector<FileDialogRequest> m_requests;
};

} // namespace virevur
