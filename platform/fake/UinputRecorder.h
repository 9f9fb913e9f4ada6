#pragma once

#include "platform/Clock.h"
#include "platform/linux/UinputInputSynth.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace virevur
{

// Stands in for the kernel's virtual input device and the desktop behind it: records every
// input_event written to the device, stamped with the clock's time, and plays the desktop's
// part with the NumLock LED. Thread-safe.
class UinputRecorder
{
public:
    explicit UinputRecorder(Clock& clock) : m_clock(clock) {}

    // The device the adapter writes to; it records here. At most one device at a time.
    std::unique_ptr<UinputDevice> device();
    bool deviceDestroyed() const;

    // Everything written, in order. The time is the clock's, since its epoch.
    std::vector<input_event> events() const;
    void clear();

    // The NumLock state the desktop keeps: a KEY_NUMLOCK press toggles it. While LED feedback
    // is on (the default), every change is sent back as an LED_NUML event, as a desktop sets the
    // LEDs of its keyboards.
    bool numLock() const;
    void setLedFeedback(bool on);
    // The user switches NumLock on another keyboard.
    void setNumLock(bool on);
    // One LED_NUML event sent to the device, nothing else changed (a late echo, say).
    void sendLed(bool on);

private:
    class Device;
    void record(std::uint16_t type, std::uint16_t code, std::int32_t value);
    std::optional<input_event> takeFeedback();
    void queueLed(bool on);

    Clock& m_clock;
    mutable std::mutex m_mutex;
    std::vector<input_event> m_events;
    std::deque<input_event> m_feedback;
    bool m_numLock = false;
    bool m_ledFeedback = true;
    bool m_deviceDestroyed = false;
};

} // namespace virevur
