#include "macros/MacroRecord.h"

#include <algorithm>
#include <cstring>

namespace virevur
{

std::u16string MacroRecord::name() const
{
    std::u16string result;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const auto unit = static_cast<char16_t>(nameBytes[2 * i] | (nameBytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        result.push_back(unit);
    }
    return result;
}

void MacroRecord::setName(std::u16string_view name)
{
    std::size_t length = std::min(name.size(), kMaxNameCharacters);
    // Never keep half of a surrogate pair at the cut.
    if (length < name.size() && length > 0 && name[length - 1] >= 0xD800 &&
        name[length - 1] <= 0xDBFF)
        --length;
    for (std::size_t i = 0; i < length; ++i) {
        nameBytes[2 * i] = static_cast<std::uint8_t>(name[i] & 0xFF);
        nameBytes[2 * i + 1] = static_cast<std::uint8_t>(name[i] >> 8);
    }
    nameBytes[2 * length] = 0;
    nameBytes[2 * length + 1] = 0;
}

std::array<std::uint8_t, MacroRecord::kSize> MacroRecord::toBytes() const
{
    // Every member is a byte array or a byte, so the object representation is the record.
    std::array<std::uint8_t, kSize> bytes{};
    std::memcpy(bytes.data(), this, kSize);
    return bytes;
}

MacroRecord MacroRecord::fromBytes(const std::array<std::uint8_t, kSize>& bytes)
{
    MacroRecord record;
    std::memcpy(&record, bytes.data(), kSize);
    return record;
}

} // namespace virevur
