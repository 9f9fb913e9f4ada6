#pragma once

#include "profiles/ProfileSettings.h"
#include "profiles/SettingsModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace virevur::ctl
{

// The function names of a skin, indexed by function code (index 0 stays empty).
using FunctionNames = std::array<std::string, 55>;

// One KEY=VALUE of `profile set`, its key spelled as the store writes it.
struct Assignment {
    std::string key;
    std::int32_t value = 0;
    bool operator==(const Assignment&) const = default;
};

struct ParsedAssignments {
    std::vector<Assignment> assignments;
    std::string error; // why the command line is refused; empty when every assignment is good
};

// Parses KEY=VALUE texts. Keys are those of a profile section, compared without regard to case
// as the store compares them; a key given twice is refused. Values are whole decimal numbers in
// the key's range (DPI_LEVEL 0..3, WHEEL_STATUS 0..1, DPI_SET<n> 0..4, DPI_SET_EN<n> 0..1,
// LED_STATUS 0..3); a button takes a code that the mouse takes (one with a button command, the
// refused colour key excepted), as a number or as its function name in the skin, matched
// exactly. functionNames is asked only when a button value is not a number. A text without '='
// gives an error that starts with "usage: ".
ParsedAssignments parseAssignments(const std::vector<std::string>& texts,
                                   const std::function<FunctionNames()>& functionNames);

// Sets the assigned fields and nothing else.
void applyAssignments(ProfileSettings& settings, const std::vector<Assignment>& assignments);

// What a fault of profileFaults means, in one phrase naming the keys and values involved.
std::string describeFault(const ProfileFault& fault, const ProfileSettings& settings);

// The faults of a profile as phrases joined by "; ", empty when it keeps every range and
// invariant.
std::string describeFaults(const ProfileSettings& settings);

// Whether a button may be given code: the function-code table has a button command for it and
// the mouse does not refuse it.
bool mouseTakesCode(FunctionCode code);

} // namespace virevur::ctl
