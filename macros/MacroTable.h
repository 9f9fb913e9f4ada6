#pragma once

#include "macros/MacroRecord.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace virevur
{

class WindowPort;

// The twelve macro slots, the number in use and the macro the advanced page shows.
//
// Threads: the window thread is the only writer and calls every operation below. The driver
// thread only takes copies (copyForFunctionCode). Writers change the table under a small mutex
// that the copy takes as well, so the player never sees a half-written record; the window
// thread's own reads need no lock since nobody else writes.
class MacroTable
{
public:
    static constexpr int kSlotCount = 12;
    static constexpr std::int32_t kFirstMacroCode = 41; // function code of slot 0

    // Slot i, i = 0 .. 11. Window thread.
    const MacroRecord& record(int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    std::int16_t macroCount() const { return m_macroCount; }
    std::int32_t currentMacro() const { return m_currentMacro; }
    void setCurrentMacro(std::int32_t index) { m_currentMacro = index; }

    // Replaces a whole slot (recording, loading). Out-of-range slots are ignored.
    void setRecord(int slot, const MacroRecord& record);
    // 0..12; other values are clamped.
    void setMacroCount(int count);

    // The first index below macroCount whose name equals name code unit by code unit, or
    // macroCount.
    int findMacroByName(std::u16string_view name) const;

    struct AddResult {
        int index = 0;
        bool created = false;
    };
    // Nothing (created false, index currentMacro) when twelve macros exist or the name is empty.
    // A name longer than 19 characters is cut to 19 before it is looked up. An existing name
    // becomes current. A new macro starts from a cleared slot: its name, repeatMode 0,
    // repeatCount 1 and no events.
    AddResult addMacro(std::u16string_view name);

    // Removes macro index (0 <= index < macroCount), moving the later macros down; the vacated
    // last slot keeps its bytes but gets the header 0, 1, 0. Other indices do nothing.
    void deleteMacro(int index);

    // Clamps value into 1..65535, stores and returns it. An unused slot index returns 0.
    std::uint16_t setRepeatCount(int index, std::int32_t value);
    // 0 becomes 1, any other value 0; returns the new mode.
    std::uint8_t toggleRepeatMode(int index);

    // Inserts a press/release at position (0 .. eventCount) with delay 30. A macro that already
    // holds 254 events refuses: window.showMessage("Overflow!!!") and nothing changes. A position
    // beyond eventCount or a bad index refuses silently. Returns whether it inserted.
    bool insertEvent(int index, int position, std::uint8_t code, std::uint8_t action,
                     WindowPort& window);
    // Removes the event at position; eventCount never goes below 0.
    void deleteEvent(int index, int position);
    // Stores the low 16 bits of value (70000 gives 4464, -1 gives 65535).
    void setEventDelay(int index, int position, std::int32_t value);
    // Recording writes an event field by field, and the event count when it stops. Positions
    // 0 .. 254; out-of-range indices or positions are ignored.
    void setEventCode(int index, int position, std::uint8_t code);
    void setEventAction(int index, int position, std::uint8_t action);
    void setEventCount(int index, std::uint8_t count);

    // code - 41 when that names a macro in use.
    std::optional<int> macroForFunctionCode(std::int32_t code) const;

    // Driver thread: a copy of the macro that code selects, taken under the table's lock, or
    // nothing when code selects no macro in use.
    std::optional<MacroRecord> copyForFunctionCode(std::int32_t code) const;

private:
    static bool validSlot(int index) { return index >= 0 && index < kSlotCount; }
    static bool validEvent(int index, int position)
    {
        return validSlot(index) && position >= 0 &&
               position < static_cast<int>(MacroRecord::kEventSlots);
    }

    mutable std::mutex m_writeLock;
    std::array<MacroRecord, kSlotCount> m_slots{};
    std::int16_t m_macroCount = 0;
    std::int32_t m_currentMacro = 0;
};

} // namespace virevur
