#pragma once

#include "macros/KeyMessage.h"
#include "macros/MacroTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace virevur
{

class KeyboardCapture;
class TimeOfDayClock;
struct CapturedKey;

// What recording asks of the advanced page (the macro editor) while it fills a macro. Window
// thread.
class RecordingPage
{
public:
    virtual ~RecordingPage() = default;

    virtual void focusEventList() = 0;
    // The macro list: its lines (the macros' names) and the selected one, -1 for none.
    virtual int macroLineCount() const = 0;
    virtual int selectedMacroLine() const = 0;
    virtual std::u16string macroLineText(int line) const = 0;
    // The recording flag changed. While it is set the page's event commands and its delete
    // button do nothing, and appended events select the event list's last line.
    virtual void setRecording(bool recording) = 0;
    // A recording starts: the shown press and release counts go to 0, the repeat field shows "1"
    // and is disabled, the event list is emptied.
    virtual void clearForRecording() = 0;
    // Event `event` of macro `macro` has been recorded: its lines go to the event list, which
    // counts it as a press or a release.
    virtual void appendEventLines(int macro, int event) = 0;
};

// Records the keyboard into one macro slot: the keys pressed and released, with the time between
// them. The record button toggles it; while it runs the keyboard of the whole desktop is taken
// (KeyboardCapture) and every key arrives here, or, when it cannot be taken, the keys that reach
// the program's own window. Window thread only; the driver thread may play the slot meanwhile
// (it copies the record under the table's lock).
//
// Limits: 216 events, 108 of them presses, 9 keys held at once. A key pressed while nine are
// held is not recorded, so that its release, which finds it not held, is not recorded either.
class MacroRecorder
{
public:
    static constexpr int kMaxEvents = 216;
    static constexpr int kMaxPresses = 108;
    static constexpr int kMaxHeldKeys = 9;
    static constexpr std::uint16_t kNewEventDelay = 30; // the last event's, until the next one
    static constexpr std::int32_t kMaxDelay = 65535;

    MacroRecorder(MacroTable& table, RecordingPage& page, KeyboardCapture& capture,
                  TimeOfDayClock& clock);
    // Gives the keyboard back.
    ~MacroRecorder();
    MacroRecorder(const MacroRecorder&) = delete;
    MacroRecorder& operator=(const MacroRecorder&) = delete;

    // The record button. With an empty macro list it only moves the focus to the event list.
    // Starting blanks the macro selected in the list (the first one when none is selected) under
    // its name, once, no events, and takes the keyboard; stopping stores the event count and
    // gives the keyboard back. Nothing is written to a file.
    void toggleRecording();
    // Stops a recording that runs, as the record button would, whatever the page shows (import
    // and the restore of defaults replace the table it writes into). Does nothing otherwise.
    void stop();

    // One message the window is about to dispatch, while a recording runs; non-key messages and
    // every message while no recording runs are ignored. Drops a message equal to the last one
    // (the keyboard's auto-repeat), messages beyond the limits, releases of keys not pressed
    // during this recording, and keys without a virtual-key code (0), which the captured keyboard
    // drops as well: they would play back as nothing.
    void recordKeyMessage(const KeyMessage& message);

    // A key of the captured keyboard, as the message the window would have received for it:
    // a key-down or key-up, of the system kind (WM_SYSKEYDOWN/UP) for F10 and for keys pressed
    // or released while Alt is held without Control, then recorded as recordKeyMessage does,
    // its delay measured at the time the capture took the key.
    void recordCapturedKey(const CapturedKey& key);

    // Milliseconds since the previous measurement by the time of day (now, or the given time of
    // day), across midnight, at most 65535.
    std::int32_t measureDelay();
    std::int32_t measureDelay(std::int32_t timeOfDay);

    // The end of the program: the keyboard goes back even while a recording runs.
    void releaseKeyboard();

    bool recording() const { return m_recording; }
    std::int32_t recordTarget() const { return m_recordTarget; }
    std::int32_t recordedCount() const { return m_recordedCount; }
    const std::array<std::uint8_t, kMaxHeldKeys>& heldKeys() const { return m_heldKeys; }
    std::int32_t heldCount() const { return m_heldCount; }
    const KeyMessage& lastKeyMessage() const { return m_lastKeyMessage; }
    std::int32_t delayClock() const { return m_delayClock; }
    // Whether the keyboard of the whole desktop is taken (the low-level hook).
    bool keyboardHook() const { return m_keyboardHook; }

private:
    // timeOfDay: when the key was taken; the clock's time when unset.
    void record(const KeyMessage& message, std::optional<std::int32_t> timeOfDay);
    bool takeHeldKey(std::uint32_t key);

    MacroTable& m_table;
    RecordingPage& m_page;
    KeyboardCapture& m_capture;
    TimeOfDayClock& m_clock;

    bool m_recording = false;
    std::int32_t m_recordTarget = 0;
    std::int32_t m_recordedCount = 0;
    // Presses among the recorded events. The page counts the presses it shows as well, but
    // its count starts again whenever the page rebuilds its list (closing and opening the page
    // during a recording), and the press limit must keep room for the releases.
    std::int32_t m_recordedPresses = 0;
    std::array<std::uint8_t, kMaxHeldKeys> m_heldKeys{};
    std::int32_t m_heldCount = 0;
    KeyMessage m_lastKeyMessage;
    bool m_keyboardHook = false;
    std::int32_t m_delayClock = 0;

    // Modifiers of the captured keyboard, for the kind of the messages made from its keys.
    bool m_leftAlt = false, m_rightAlt = false;
    bool m_leftControl = false, m_rightControl = false;
};

} // namespace virevur
