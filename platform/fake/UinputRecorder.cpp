#include "platform/fake/UinputRecorder.h"

#include <chrono>

namespace virevur
{

class UinputRecorder::Device final : public UinputDevice
{
public:
    explicit Device(UinputRecorder& recorder) : m_recorder(recorder) {}
    ~Device() override
    {
        std::lock_guard lock(m_recorder.m_mutex);
        m_recorder.m_deviceDestroyed = true;
    }
    void write(std::uint16_t type, std::uint16_t code, std::int32_t value) override
    {
        m_recorder.record(type, code, value);
    }
    std::optional<input_event> readFeedback() override { return m_recorder.takeFeedback(); }

private:
    UinputRecorder& m_recorder;
};

std::unique_ptr<UinputDevice> UinputRecorder::device()
{
    std::lock_guard lock(m_mutex);
    m_deviceDestroyed = false;
    return std::make_unique<Device>(*this);
}

bool UinputRecorder::deviceDestroyed() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceDestroyed;
}

void UinputRecorder::record(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    const auto since = m_clock.now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    input_event event{};
    event.input_event_sec = static_cast<decltype(event.input_event_sec)>(micros / 1000000);
    event.input_event_usec = static_cast<decltype(event.input_event_usec)>(micros % 1000000);
    event.type = type;
    event.code = code;
    event.value = value;
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
    if (type == EV_KEY && code == KEY_NUMLOCK && value == 1) {
        m_numLock = !m_numLock;
        if (m_ledFeedback)
            queueLed(m_numLock);
    }
}

void UinputRecorder::queueLed(bool on)
{
    input_event event{};
    event.type = EV_LED;
    event.code = LED_NUML;
    event.value = on ? 1 : 0;
    m_feedback.push_back(event);
}

std::optional<input_event> UinputRecorder::takeFeedback()
{
    std::lock_guard lock(m_mutex);
    if (m_feedback.empty())
        return std::nullopt;
    const input_event event = m_feedback.front();
    m_feedback.pop_front();
    return event;
}

std::vector<input_event> UinputRecorder::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

void UinputRecorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

bool UinputRecorder::numLock() const
{
    std::lock_guard lock(m_mutex);
    return m_numLock;
}

void UinputRecorder::setLedFeedback(bool on)
{
    std::lock_guard lock(m_mutex);
    m_ledFeedback = on;
}

void UinputRecorder::setNumLock(bool on)
{
    std::lock_guard lock(m_mutex);
    m_numLock = on;
    if (m_ledFeedback)
        queueLed(on);
}

void UinputRecorder::sendLed(bool on)
{
    std::lock_guard lock(m_mutex);
    queueLed(on);
}

} // namespace virevur
