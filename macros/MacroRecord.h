#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace virevur
{

// One event of a macro as the editor and the player see it: a key's virtual-key code or a mouse
// button (240 left, 241 right, 242 and up middle), an action (1 press, 2 release, anything else
// does nothing) and the milliseconds to wait after it.
struct MacroEvent {
    static constexpr std::uint8_t kPress = 1;
    static constexpr std::uint8_t kRelease = 2;
    static constexpr std::uint8_t kFirstMouseButton = 240; // left; then right, middle

    std::uint8_t code = 0;
    std::uint8_t action = 0;
    std::uint16_t delay = 0;
    bool operator==(const MacroEvent&) const = default;
};

// One macro, in the fixed 1064-byte layout that the macro file stores field by field:
//   0   name         20 UTF-16 code units, 0-terminated (at most 19 characters)
//   40  repeatMode   0 play once, otherwise play repeatCount times
//   41  repeatCount  unsigned 16-bit, little endian (unaligned, hence kept as bytes)
//   43  eventCount   valid events counted from 0
//   44  events       255 pairs of code, action
//   554 delays       255 unsigned 16-bit values, little endian
// Multi-byte values are kept as bytes so the layout and the byte order are the same on every
// machine; use the accessors.
struct MacroRecord {
    static constexpr std::size_t kNameLength = 20; // code units, terminator included
    static constexpr std::size_t kMaxNameCharacters = kNameLength - 1;
    static constexpr std::size_t kEventSlots = 255;
    static constexpr std::size_t kSize = 1064;

    std::array<std::uint8_t, kNameLength * 2> nameBytes{};
    std::uint8_t repeatMode = 0;
    std::array<std::uint8_t, 2> repeatCountBytes{};
    std::uint8_t eventCount = 0;
    std::array<std::uint8_t, kEventSlots * 2> events{};
    std::array<std::uint8_t, kEventSlots * 2> delays{};

    // The name up to its terminator (all 20 units when there is none).
    std::u16string name() const;
    // Writes the name cut to 19 code units, then a 0 unit; the units after it keep their bytes.
    void setName(std::u16string_view name);

    std::uint16_t repeatCount() const
    {
        return static_cast<std::uint16_t>(repeatCountBytes[0] | (repeatCountBytes[1] << 8));
    }
    void setRepeatCount(std::uint16_t value)
    {
        repeatCountBytes[0] = static_cast<std::uint8_t>(value & 0xFF);
        repeatCountBytes[1] = static_cast<std::uint8_t>(value >> 8);
    }

    // k = 0 .. 254.
    MacroEvent event(std::size_t k) const { return {events[2 * k], events[2 * k + 1], delay(k)}; }
    void setEvent(std::size_t k, const MacroEvent& event)
    {
        events[2 * k] = event.code;
        events[2 * k + 1] = event.action;
        setDelay(k, event.delay);
    }
    std::uint16_t delay(std::size_t k) const
    {
        return static_cast<std::uint16_t>(delays[2 * k] | (delays[2 * k + 1] << 8));
    }
    void setDelay(std::size_t k, std::uint16_t value)
    {
        delays[2 * k] = static_cast<std::uint8_t>(value & 0xFF);
        delays[2 * k + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    // The 1064 bytes in record order, and back.
    std::array<std::uint8_t, kSize> toBytes() const;
    static MacroRecord fromBytes(const std::array<std::uint8_t, kSize>& bytes);

    bool operator==(const MacroRecord&) const = default;
};

static_assert(sizeof(MacroRecord) == MacroRecord::kSize);
static_assert(offsetof(MacroRecord, nameBytes) == 0);
static_assert(offsetof(MacroRecord, repeatMode) == 40);
static_assert(offsetof(MacroRecord, repeatCountBytes) == 41);
static_assert(offsetof(MacroRecord, eventCount) == 43);
static_assert(offsetof(MacroRecord, events) == 44);
static_assert(offsetof(MacroRecord, delays) == 554);

} // namespace virevur
