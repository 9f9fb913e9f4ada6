#pragma once

#include "platform/KeyboardCapture.h"
#include "platform/TimeOfDayClock.h"

namespace virevur
{

// A keyboard capture that tests drive: it takes the keyboard unless told to refuse, counts its
// starts and stops, and hands the keys a test types to the receiver at once (as if they had
// arrived on the window thread), stamped with the clock's time. Window keys translate by their
// keysym field, read as the virtual key itself.
class ScriptedKeyboardCapture final : public KeyboardCapture
{
public:
    explicit ScriptedKeyboardCapture(TimeOfDayClock& clock) : m_clock(clock) {}

    bool start(Receiver receiver) override
    {
        ++starts;
        if (refuse)
            return false;
        m_receiver = std::move(receiver);
        return true;
    }
    void stop() override
    {
        ++stops;
        m_receiver = nullptr;
    }
    bool capturing() const override { return static_cast<bool>(m_receiver); }
    std::uint8_t virtualKeyOfWindowKey(const WindowKey& key) override
    {
        return static_cast<std::uint8_t>(key.keysym);
    }

    // Delivers a key while capturing, stamped now; returns whether it was delivered.
    bool type(bool press, std::uint8_t virtualKey)
    {
        return deliver(CapturedKey{press, virtualKey, m_clock.millisecondsOfDay()});
    }
    // Delivers a key as taken earlier (or later) than now.
    bool deliver(const CapturedKey& key)
    {
        if (!m_receiver)
            return false;
        m_receiver(key);
        return true;
    }
    bool press(std::uint8_t virtualKey) { return type(true, virtualKey); }
    bool release(std::uint8_t virtualKey) { return type(false, virtualKey); }

    bool refuse = false;
    int starts = 0;
    int stops = 0;

private:
    TimeOfDayClock& m_clock;
    Receiver m_receiver;
};

} // namespace virevur
