#pragma once

#include "platform/LoginSession.h"

#include <atomic>

namespace virevur
{

// A login session the test makes active or inactive (a switch to another user and back), from
// any thread: from a clock's onSleep hook, say, to switch while a macro plays. Starts active.
class SwitchableLoginSession final : public LoginSession
{
public:
    bool isActive() const override { return m_active.load(); }
    void setActive(bool active) { m_active.store(active); }

private:
    std::atomic<bool> m_active{true};
};

} // namespace virevur
