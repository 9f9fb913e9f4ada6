#pragma once

#include "macros/MacroRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace virevur
{

// The texts in which the advanced page's event list shows a macro, UTF-8.

// The name of a key or mouse-button code: "A".."Z", "0".."9", the virtual-key names ("RETURN",
// "LSHIFT", ...), "Left_Key"/"Right_Key"/"Middle_Key", and "不可录制" for codes without a name.
std::string macroKeyName(std::uint8_t code);

// "[↓]" + name for a press, "[↑]" + name for a release, the bare name for any other action.
std::string macroEventLine(const MacroEvent& event);

// Four spaces, the delay in decimal, "ms".
std::string macroDelayLine(std::uint16_t delay);

// The 2n - 1 lines of a macro with n events: event 0, delay 0, event 1, ..., event n - 1 (the
// last event's delay is not shown).
std::vector<std::string> macroEventLines(const MacroRecord& record);

} // namespace virevur
