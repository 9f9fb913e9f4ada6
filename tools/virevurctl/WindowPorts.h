#pragma once

// What the program's parts would show in message boxes, for a tool without a window.

#include "platform/WindowPort.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace virevur::ctl
{

// Each message becomes a line on a stream, after a prefix.
class StreamWindowPort final : public WindowPort
{
public:
    explicit StreamWindowPort(std::ostream& err, std::string prefix = {})
        : m_err(err), m_prefix(std::move(prefix))
    {
    }
    void showMessage(std::string_view text) override { m_err << m_prefix << text << '\n'; }
    void requestRepaint() override {}

private:
    std::ostream& m_err;
    std::string m_prefix;
};

// Messages are dropped: for callers that find out and tell what went wrong themselves.
class SilentWindowPort final : public WindowPort
{
public:
    void showMessage(std::string_view) override {}
    void requestRepaint() override {}
};

} // namespace virevur::ctl
