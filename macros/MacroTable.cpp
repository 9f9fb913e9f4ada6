#include "macros/MacroTable.h"

#include "platform/WindowPort.h"

#include <algorithm>

namespace virevur
{

namespace
{
constexpr int kMaxInsertableCount = 254;
constexpr std::uint16_t kInsertedDelay = 30;
} // namespace

void MacroTable::setRecord(int slot, const MacroRecord& record)
{
    if (!validSlot(slot))
        return;
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(slot)] = record;
}

void MacroTable::setMacroCount(int count)
{
    std::lock_guard lock(m_writeLock);
    m_macroCount = static_cast<std::int16_t>(std::clamp(count, 0, kSlotCount));
}

int MacroTable::findMacroByName(std::u16string_view name) const
{
    for (int i = 0; i < m_macroCount; ++i) {
        if (m_slots[static_cast<std::size_t>(i)].name() == name)
            return i;
    }
    return m_macroCount;
}

MacroTable::AddResult MacroTable::addMacro(std::u16string_view name)
{
    if (m_macroCount >= kSlotCount || name.empty())
        return {m_currentMacro, false};
    MacroRecord fresh;
    fresh.setName(name); // cut to what the slot can hold, so the lookup sees the stored name
    const std::u16string stored = fresh.name();
    const int index = m_macroCount >= 1 ? findMacroByName(stored) : 0;
    m_currentMacro = index;
    if (index != m_macroCount)
        return {index, false};
    // A cleared slot: a slot may still hold the events of an earlier, longer macro file or of a
    // deleted macro, which would otherwise reappear under the new name.
    fresh.setRepeatCount(1);
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)] = fresh;
    ++m_macroCount;
    return {index, true};
}

void MacroTable::deleteMacro(int index)
{
    const int count = m_macroCount;
    if (index < 0 || index >= count)
        return;
    std::lock_guard lock(m_writeLock);
    for (int i = index; i + 1 < count; ++i)
        m_slots[static_cast<std::size_t>(i)] = m_slots[static_cast<std::size_t>(i + 1)];
    m_currentMacro = index > 0 ? index - 1 : 0;
    MacroRecord& vacated = m_slots[static_cast<std::size_t>(count - 1)];
    vacated.repeatMode = 0;
    vacated.setRepeatCount(1);
    vacated.eventCount = 0;
    m_macroCount = static_cast<std::int16_t>(std::max(count - 1, 0));
}

std::uint16_t MacroTable::setRepeatCount(int index, std::int32_t value)
{
    if (!validSlot(index))
        return 0;
    const auto stored = static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, 1, 65535));
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)].setRepeatCount(stored);
    return stored;
}

std::uint8_t MacroTable::toggleRepeatMode(int index)
{
    if (!validSlot(index))
        return 0;
    std::lock_guard lock(m_writeLock);
    MacroRecord& record = m_slots[static_cast<std::size_t>(index)];
    record.repeatMode = record.repeatMode == 0 ? 1 : 0;
    return record.repeatMode;
}

bool MacroTable::insertEvent(int index, int position, std::uint8_t code, std::uint8_t action,
                             WindowPort& window)
{
    if (!validSlot(index))
        return false;
    MacroRecord& record = m_slots[static_cast<std::size_t>(index)];
    const int count = record.eventCount;
    if (count >= kMaxInsertableCount) {
        window.showMessage("Overflow!!!");
        return false;
    }
    if (position < 0 || position > count)
        return false;
    std::lock_guard lock(m_writeLock);
    record.eventCount = static_cast<std::uint8_t>(count + 1);
    for (int k = count - 1; k >= position; --k)
        record.setEvent(static_cast<std::size_t>(k + 1), record.event(static_cast<std::size_t>(k)));
    record.setEvent(static_cast<std::size_t>(position), {code, action, kInsertedDelay});
    return true;
}

void MacroTable::deleteEvent(int index, int position)
{
    if (!validSlot(index))
        return;
    std::lock_guard lock(m_writeLock);
    MacroRecord& record = m_slots[static_cast<std::size_t>(index)];
    const int count = std::max(record.eventCount - 1, 0);
    record.eventCount = static_cast<std::uint8_t>(count);
    if (position < 0)
        return;
    for (int k = position; k < count; ++k)
        record.setEvent(static_cast<std::size_t>(k), record.event(static_cast<std::size_t>(k + 1)));
}

void MacroTable::setEventDelay(int index, int position, std::int32_t value)
{
    if (!validEvent(index, position))
        return;
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)].setDelay(static_cast<std::size_t>(position),
                                                      static_cast<std::uint16_t>(value & 0xFFFF));
}

void MacroTable::setEventCode(int index, int position, std::uint8_t code)
{
    if (!validEvent(index, position))
        return;
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)].events[2 * static_cast<std::size_t>(position)] = code;
}

void MacroTable::setEventAction(int index, int position, std::uint8_t action)
{
    if (!validEvent(index, position))
        return;
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)].events[2 * static_cast<std::size_t>(position) + 1] =
        action;
}

void MacroTable::setEventCount(int index, std::uint8_t count)
{
    if (!validSlot(index))
        return;
    std::lock_guard lock(m_writeLock);
    m_slots[static_cast<std::size_t>(index)].eventCount = count;
}

std::optional<int> MacroTable::macroForFunctionCode(std::int32_t code) const
{
    const std::int64_t slot = static_cast<std::int64_t>(code) - kFirstMacroCode;
    if (slot >= 0 && slot < m_macroCount)
        return static_cast<int>(slot);
    return std::nullopt;
}

std::optional<MacroRecord> MacroTable::copyForFunctionCode(std::int32_t code) const
{
    std::lock_guard lock(m_writeLock);
    const auto slot = macroForFunctionCode(code);
    if (!slot)
        return std::nullopt;
    return m_slots[static_cast<std::size_t>(*slot)];
}

} // namespace virevur
