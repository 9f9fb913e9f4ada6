#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace virevur
{

// The one conversion from text to number used wherever numbers meet text (INI values, skin
// fields, edit fields): leading white space is skipped, one optional sign is taken, then the
// digits up to the first other character. Text without digits gives 0. Values beyond the
// 32-bit range saturate, so a hand-edited file can never cause undefined behaviour.
std::int32_t parseDecimal(std::string_view text);

// "%d": no leading zeros or spaces, a minus sign for negative values.
std::string formatDecimal(std::int64_t value);

} // namespace virevur
