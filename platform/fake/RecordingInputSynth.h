#pragma once

#include "platform/InputSynth.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace virevur
{

// Records every synthetic event with the steady-clock time it was asked for. Thread-safe.
class RecordingInputSynth final : public InputSynth
{
public:
    struct Event {
        enum class Kind { Key, MouseButton } kind = Kind::Key;
        std::uint8_t virtualKey = 0; // Key only
        std::uint8_t scanCode = 0;   // Key only
        std::uint32_t flags = 0;
        std::chrono::steady_clock::time_point at{};

        // Compares what was sent, not when.
        bool operator==(const Event& other) const
        {
            return kind == other.kind && virtualKey == other.virtualKey &&
                   scanCode == other.scanCode && flags == other.flags;
        }
    };

    static Event keyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags)
    {
        return {Event::Kind::Key, virtualKey, scanCode, flags, {}};
    }
    static Event mouseEvent(std::uint32_t flags)
    {
        return {Event::Kind::MouseButton, 0, 0, flags, {}};
    }

    void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
    void mouseButton(std::uint32_t flags) override;
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override;

    std::vector<Event> events() const;
    void clear();
    // Waits until at least count events have been recorded; false on timeout.
    bool waitForEvents(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void record(Event event);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

} // namespace virevur
