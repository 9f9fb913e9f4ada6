#pragma once

#include "platform/InputSynth.h"

#include <atomic>

namespace virevur
{

// Synthetic input through SendInput: the virtual-key codes, scan codes and flag words the driver
// and the macros are written in are Windows' own, so they go to the system as they are. The
// events reach whichever window has the focus, as the user's own keys would (except windows of
// programs running with higher rights, which Windows shields). Any thread.
class WindowsInputSynth final : public InputSynth
{
public:
    void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
    void mouseButton(std::uint32_t flags) override;
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override;
    void close() override { m_closed = true; }

private:
    std::atomic<bool> m_closed{false};
};

} // namespace virevur
