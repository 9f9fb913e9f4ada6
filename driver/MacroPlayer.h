#pragma once

#include "macros/MacroRecord.h"
#include "platform/Clock.h"
#include "platform/InputSynth.h"
#include "platform/LoginSession.h"

#include <chrono>
#include <cstdint>

namespace virevur
{

class MacroTable;

// Replays macros through synthetic input. Runs on the driver thread and blocks it until the last
// event of the last pass and that event's delay are over.
//
// Passes: one when repeatMode is 0, else repeatCount (0: nothing at all). Within a pass each
// event is sent, then its delay is waited (the last one too). Delays are scheduled against the
// clock from the start of the pass, cumulatively, so the time spent sending events does not add
// up over a long macro. A pause is never shorter than its delay less kPauseGrace, counted from
// the moment its event was sent: after a late event the player catches up with the schedule by
// at most that much per event, so games that poll the keyboard still see every press. When the
// player falls far behind (the machine stalled), it restarts the schedule at the late event
// instead of firing the missed events in a burst.
//
// The pauses are waits for absolute deadlines (Clock::sleepUntil); how closely they are met is
// the clock's business.
//
// Only the active login session's user may be typed at: a play stops, sending nothing more, as
// soon as the session is found inactive before an event (a switch to another user meanwhile).
class MacroPlayer
{
public:
    // How far behind schedule an event may be before the schedule is moved to it.
    static constexpr std::chrono::milliseconds kCatchUpLimit{50};
    // How much shorter than its delay a pause may be while the player catches up.
    static constexpr std::chrono::milliseconds kPauseGrace{1};

    MacroPlayer(InputSynth& input, Clock& clock,
                const LoginSession& session = alwaysActiveLoginSession())
        : m_input(input), m_clock(clock), m_session(session)
    {
    }

    // Plays a record the caller owns (a copy taken from the table).
    void play(const MacroRecord& record);

    // Plays the macro in slot, from a copy taken under the table's lock, so the window thread may
    // edit the table meanwhile. Returns false (and plays nothing) when the slot is not in use.
    bool playMacro(const MacroTable& table, int slot);

    // Extended keys: Page Up .. Down, Print Screen, Insert, Delete, left Windows, Applications,
    // keypad divide, Num Lock, right Shift, right Control, right Alt.
    static bool isExtendedKey(std::uint8_t code);
    // The scan code sent with a key: the fixed ones for Print Screen (0x37), Pause (0x45) and the
    // left Windows key (0x5B), otherwise what the input adapter maps the key to.
    std::uint8_t scanCodeOf(std::uint8_t code) const;

    // Sends the input of one event (nothing for actions other than 1 and 2).
    void sendEvent(std::uint8_t code, std::uint8_t action);

private:
    InputSynth& m_input;
    Clock& m_clock;
    const LoginSession& m_session;
};

} // namespace virevur
