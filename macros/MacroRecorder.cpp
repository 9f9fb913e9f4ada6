#include "macros/MacroRecorder.h"

#include "platform/KeyboardCapture.h"
#include "platform/TimeOfDayClock.h"

#include <algorithm>

namespace virevur
{

namespace
{

constexpr std::uint8_t kLeftControl = 162;
constexpr std::uint8_t kRightControl = 163;
constexpr std::uint8_t kLeftAlt = 164;
constexpr std::uint8_t kRightAlt = 165;

} // namespace

MacroRecorder::MacroRecorder(MacroTable& table, RecordingPage& page, KeyboardCapture& capture,
                             TimeOfDayClock& clock)
    : m_table(table), m_page(page), m_capture(capture), m_clock(clock)
{
}

MacroRecorder::~MacroRecorder()
{
    releaseKeyboard();
}

void MacroRecorder::toggleRecording()
{
    m_page.focusEventList();
    if (m_page.macroLineCount() == 0)
        return;
    if (m_recording) {
        stop();
        return;
    }
    m_recording = true;
    const int selected = std::max(m_page.selectedMacroLine(), 0);
    m_page.setRecording(true);

    m_heldCount = 0;
    m_heldKeys.fill(0);
    if (!m_keyboardHook) {
        // A refused keyboard goes unnoticed: the keys that reach the window still record.
        m_keyboardHook =
            m_capture.start([this](const CapturedKey& key) { recordCapturedKey(key); });
    }
    m_recordTarget = selected;
    m_recordedCount = 0;
    m_recordedPresses = 0;
    MacroRecord blank;
    blank.setName(m_page.macroLineText(selected));
    blank.repeatMode = 0;
    blank.setRepeatCount(1);
    m_table.setRecord(selected, blank);
    m_table.setCurrentMacro(selected);
    m_page.clearForRecording();
}

void MacroRecorder::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_page.setRecording(false);
    m_table.setEventCount(m_recordTarget, static_cast<std::uint8_t>(m_recordedCount & 0xFF));
    releaseKeyboard();
}

void MacroRecorder::releaseKeyboard()
{
    if (!m_keyboardHook)
        return;
    m_capture.stop();
    m_keyboardHook = false;
}

void MacroRecorder::recordCapturedKey(const CapturedKey& key)
{
    const bool press = key.press;
    switch (key.virtualKey) {
    case kLeftAlt:
        m_leftAlt = press;
        break;
    case kRightAlt:
        m_rightAlt = press;
        break;
    case kLeftControl:
        m_leftControl = press;
        break;
    case kRightControl:
        m_rightControl = press;
        break;
    default:
        break;
    }
    // As the window would have been told: Alt held (and no Control with it, which makes AltGr
    // and Control+Alt shortcuts plain keys) or F10 give the system kinds; the release of Alt
    // itself is a plain key-up, since Alt is no longer down after it.
    const bool system = key.virtualKey == kVirtualKeyF10 ||
                        ((m_leftAlt || m_rightAlt) && !(m_leftControl || m_rightControl));
    KeyMessage message;
    if (press)
        message.kind = system ? KeyMessage::Kind::SysKeyDown : KeyMessage::Kind::KeyDown;
    else
        message.kind = system ? KeyMessage::Kind::SysKeyUp : KeyMessage::Kind::KeyUp;
    message.firstParameter = key.virtualKey;
    record(message, key.timeOfDay);
}

bool MacroRecorder::takeHeldKey(std::uint32_t key)
{
    const auto begin = m_heldKeys.begin();
    const auto end = begin + m_heldCount;
    const auto found = std::find(begin, end, key);
    if (found == end)
        return false;
    // The younger keys move one place toward the oldest.
    std::copy(found + 1, end, found);
    --m_heldCount;
    m_heldKeys[static_cast<std::size_t>(m_heldCount)] = 0;
    return true;
}

void MacroRecorder::recordKeyMessage(const KeyMessage& message)
{
    if (message.isKey() && message.firstParameter == 0)
        return;
    record(message, std::nullopt);
}

void MacroRecorder::record(const KeyMessage& message, std::optional<std::int32_t> timeOfDay)
{
    if (!m_recording || !message.isKey())
        return;
    if (message == m_lastKeyMessage)
        return; // the keyboard's auto-repeat
    if (m_recordedCount >= kMaxEvents) {
        m_lastKeyMessage = message;
        return;
    }
    const bool press = message.isKeyDown();
    if (press && m_recordedPresses >= kMaxPresses)
        return;

    const int event = m_recordedCount;
    const auto code = static_cast<std::uint8_t>(message.firstParameter & 0xFF);
    // The code lands in the event's place before the checks below, as a recorded event's would;
    // a message that is then refused leaves it beyond the event count, to be overwritten.
    m_table.setEventCode(m_recordTarget, event, code);
    if (press) {
        if (m_heldCount >= kMaxHeldKeys)
            return; // a tenth key: no room to remember it, so neither it nor its release records
        m_heldKeys[static_cast<std::size_t>(m_heldCount++)] = code;
        m_table.setEventAction(m_recordTarget, event, MacroEvent::kPress);
    } else {
        if (!takeHeldKey(message.firstParameter))
            return; // a key pressed before the recording started
        m_table.setEventAction(m_recordTarget, event, MacroEvent::kRelease);
    }

    const std::int32_t delay = timeOfDay ? measureDelay(*timeOfDay) : measureDelay();
    if (event > 0) {
        m_table.setEventDelay(m_recordTarget, event - 1, delay);
        m_table.setEventDelay(m_recordTarget, event, kNewEventDelay);
    }
    if (press)
        ++m_recordedPresses;
    m_page.appendEventLines(m_recordTarget, event);
    m_recordedCount = event + 1;
    m_lastKeyMessage = message;
}

std::int32_t MacroRecorder::measureDelay()
{
    return measureDelay(m_clock.millisecondsOfDay());
}

std::int32_t MacroRecorder::measureDelay(std::int32_t now)
{
    std::int32_t delay = now - m_delayClock;
    m_delayClock = now;
    if (delay < 0) // midnight has passed
        delay += TimeOfDayClock::kMillisecondsPerDay;
    return std::min(delay, kMaxDelay);
}

} // namespace virevur
