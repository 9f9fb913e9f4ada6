#include "driver/MacroPlayer.h"

#include "macros/MacroTable.h"

#include <algorithm>

namespace virevur
{

bool MacroPlayer::isExtendedKey(std::uint8_t code)
{
    switch (code) {
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x2C:
    case 0x2D:
    case 0x2E:
    case 0x5B:
    case 0x5D:
    case 0x6F:
    case 0x90:
    case 0xA1:
    case 0xA3:
    case 0xA5:
        return true;
    default:
        return false;
    }
}

std::uint8_t MacroPlayer::scanCodeOf(std::uint8_t code) const
{
    switch (code) {
    case 0x2C:
        return 0x37; // Print Screen
    case 0x13:
        return 0x45; // Pause
    case 0x5B:
        return 0x5B; // left Windows key
    default:
        return m_input.scanCodeFor(code);
    }
}

void MacroPlayer::sendEvent(std::uint8_t code, std::uint8_t action)
{
    if (action != MacroEvent::kPress && action != MacroEvent::kRelease)
        return;
    const bool press = action == MacroEvent::kPress;
    if (code >= MacroEvent::kFirstMouseButton) {
        if (code == MacroEvent::kFirstMouseButton)
            m_input.mouseButton(press ? InputSynth::kLeftDown : InputSynth::kLeftUp);
        else if (code == MacroEvent::kFirstMouseButton + 1)
            m_input.mouseButton(press ? InputSynth::kRightDown : InputSynth::kRightUp);
        else
            m_input.mouseButton(press ? InputSynth::kMiddleDown : InputSynth::kMiddleUp);
        return;
    }
    std::uint32_t flags = isExtendedKey(code) ? InputSynth::kExtendedKey : 0;
    if (!press)
        flags |= InputSynth::kKeyUp;
    m_input.key(code, scanCodeOf(code), flags);
}

void MacroPlayer::play(const MacroRecord& record)
{
    const unsigned passes = record.repeatMode == 0 ? 1u : record.repeatCount();
    if (record.eventCount == 0)
        return;
    for (unsigned pass = 0; pass < passes; ++pass) {
        Clock::TimePoint scheduled = m_clock.now();
        for (std::size_t k = 0; k < record.eventCount; ++k) {
            // Checked before every event, so a switch to another user stops the play within
            // one event; the rest of the macro is dropped, not kept for the return.
            if (!m_session.isActive())
                return;
            const MacroEvent event = record.event(k);
            sendEvent(event.code, event.action);
            const Clock::TimePoint sent = m_clock.now();
            if (sent - scheduled > kCatchUpLimit)
                scheduled = sent;
            const std::chrono::milliseconds delay(event.delay);
            scheduled += delay;
            // A late event may take back at most kPauseGrace of the pause after it, so a press
            // and its release never merge; the schedule itself stays absolute and is caught up
            // with over the following events.
            m_clock.sleepUntil(std::max(scheduled, sent + delay - kPauseGrace));
        }
    }
}

bool MacroPlayer::playMacro(const MacroTable& table, int slot)
{
    const auto copy = table.copyForFunctionCode(MacroTable::kFirstMacroCode + slot);
    if (!copy)
        return false;
    play(*copy);
    return true;
}

} // namespace virevur
