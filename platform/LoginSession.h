#pragma once

namespace virevur
{

// The login session this program runs in, as the system's login manager sees it (systemd-logind
// on Linux). Only the active session of a seat owns its keyboard, mouse and screen: after a
// switch to another user the program's session is still there, inactive, and whatever the
// program typed would reach the other user. Any thread.
class LoginSession
{
public:
    virtual ~LoginSession() = default;
    // Whether this session is the one in front at its seat now.
    virtual bool isActive() const = 0;
};

// A session that is always active: where no login manager tells (containers, no system bus) and
// where nothing else may use the seat.
class AlwaysActiveLoginSession final : public LoginSession
{
public:
    bool isActive() const override { return true; }
};

// One for all who are told of no session.
inline const LoginSession& alwaysActiveLoginSession()
{
    static const AlwaysActiveLoginSession session;
    return session;
}

} // namespace virevur
