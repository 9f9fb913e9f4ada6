#include "platform/fake/RecordingInputSynth.h"

#include "platform/ScanCodes.h"

namespace virevur
{

void RecordingInputSynth::key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags)
{
    record({Event::Kind::Key, virtualKey, scanCode, flags, std::chrono::steady_clock::now()});
}

void RecordingInputSynth::mouseButton(std::uint32_t flags)
{
    record({Event::Kind::MouseButton, 0, 0, flags, std::chrono::steady_clock::now()});
}

std::uint8_t RecordingInputSynth::scanCodeFor(std::uint8_t virtualKey) const
{
    return pcScanCode(virtualKey);
}

void RecordingInputSynth::record(Event event)
{
    std::lock_guard lock(m_mutex);
    m_events.push_back(event);
    m_changed.notify_all();
}

std::vector<RecordingInputSynth::Event> RecordingInputSynth::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

void RecordingInputSynth::clear()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

bool RecordingInputSynth::waitForEvents(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
}

} // namespace virevur
