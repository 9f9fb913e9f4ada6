#pragma once

#include "platform/TrayIcon.h"

#include <functional>
#include <string>
#include <vector>

namespace virevur
{

// A notification area that tests switch on and off, recording "add" and "remove" into a log the
// test may share with other fakes (to check the order of a sequence). The user's actions are
// played with click() and chooseFromHostMenu().
class RecordingTrayIcon final : public TrayIcon
{
public:
    explicit RecordingTrayIcon(std::vector<std::string>* log = nullptr) : m_log(log) {}

    bool hostAvailable() const override { return available; }
    void add() override
    {
        ++adds;
        m_shown = true;
        record("add icon");
    }
    void remove() override
    {
        ++removes;
        if (m_shown)
            record("remove icon");
        m_shown = false;
    }
    bool shown() const override { return m_shown; }

    // A user action on the shown icon.
    void click(int mouseMessage)
    {
        if (notify)
            notify(kIconId, mouseMessage);
    }
    void chooseFromHostMenu(int command)
    {
        if (menuCommand)
            menuCommand(command);
    }

    bool available = true;
    int adds = 0;
    int removes = 0; // calls, also those with no icon shown

private:
    void record(const char* what)
    {
        if (m_log)
            m_log->emplace_back(what);
    }

    std::vector<std::string>* m_log;
    bool m_shown = false;
};

} // namespace virevur
