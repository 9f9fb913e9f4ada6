#include "tools/virevurctl/ProfileAssignments.h"

#include "device/FunctionCodes.h"
#include "profiles/Decimal.h"
#include "tools/virevurctl/Arguments.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace virevur::ctl
{

namespace
{

enum class Field { Button, Level, Wheel, Step, Enable, Led };

struct ProfileKey {
    std::string name;
    Field field;
    int index; // button 1..7 or level 0..3
    std::int32_t min;
    std::int32_t max;
};

// The keys of a profile section, in the store's order.
std::vector<ProfileKey> profileKeys()
{
    std::vector<ProfileKey> keys;
    for (int n = 1; n <= kButtonCount; ++n)
        keys.push_back({"K" + formatDecimal(n), Field::Button, n, 0, 0});
    keys.push_back({"DPI_LEVEL", Field::Level, 0, 0, kDpiLevelCount - 1});
    keys.push_back({"WHEEL_STATUS", Field::Wheel, 0, 0, 1});
    for (int j = 0; j < kDpiLevelCount; ++j) {
        keys.push_back({"DPI_SET" + formatDecimal(j + 1), Field::Step, j, 0, 4});
        keys.push_back({"DPI_SET_EN" + formatDecimal(j + 1), Field::Enable, j, 0, 1});
    }
    keys.push_back({"LED_STATUS", Field::Led, 0, 0, 3});
    return keys;
}

const ProfileKey* findKey(const std::vector<ProfileKey>& keys, std::string_view key)
{
    // Keys are upper case; a script may write them in either case.
    const auto sameLetter = [](char typed, char stored) {
        return (typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed) ==
               stored;
    };
    const auto found = std::ranges::find_if(keys, [&](const ProfileKey& known) {
        return std::ranges::equal(key, known.name, sameLetter);
    });
    return found == keys.end() ? nullptr : &*found;
}

std::string range(const ProfileKey& key)
{
    return "(" + formatDecimal(key.min) + " to " + formatDecimal(key.max) + ")";
}

std::string codeRefusal(FunctionCode code)
{
    if (functionInfo(code).refused)
        return "code " + formatDecimal(code) + " is the colour key, which the mouse refuses";
    return "code " + formatDecimal(code) + " has no function the mouse can be given";
}

} // namespace

bool mouseTakesCode(FunctionCode code)
{
    const FunctionInfo info = functionInfo(code);
    return info.deviceCode.has_value() && !info.refused;
}

ParsedAssignments parseAssignments(const std::vector<std::string>& texts,
                                   const std::function<FunctionNames()>& functionNames)
{
    const std::vector<ProfileKey> keys = profileKeys();
    std::optional<FunctionNames> names;
    ParsedAssignments parsed;
    const auto refuse = [&](std::string reason) {
        parsed.assignments.clear();
        parsed.error = std::move(reason);
        return parsed;
    };
    for (const std::string& text : texts) {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            return refuse("usage: '" + text + "' is not KEY=VALUE");
        const std::string_view key = std::string_view(text).substr(0, equals);
        const std::string_view value = std::string_view(text).substr(equals + 1);
        const ProfileKey* known = findKey(keys, key);
        if (!known)
            return refuse("unknown key '" + std::string(key) +
                          "' (the keys are K1 to K7, DPI_LEVEL, WHEEL_STATUS, DPI_SET1 to "
                          "DPI_SET4, DPI_SET_EN1 to DPI_SET_EN4 and LED_STATUS)");
        for (const Assignment& earlier : parsed.assignments) {
            if (earlier.key == known->name)
                return refuse(known->name + " is given twice");
        }
        std::optional<std::int32_t> number = wholeNumber(value);
        if (known->field == Field::Button) {
            if (!number) {
                if (!names && functionNames)
                    names = functionNames();
                std::vector<FunctionCode> matches;
                for (FunctionCode code = 1; names && code < static_cast<int>(names->size());
                     ++code) {
                    if (!value.empty() && (*names)[code] == value)
                        matches.push_back(code);
                }
                if (matches.empty())
                    return refuse(text + ": not a function code nor a function name of the skin");
                // A name shared with codes the mouse does not take (reserved entries) means the
                // one it takes.
                std::vector<FunctionCode> taken;
                std::copy_if(matches.begin(), matches.end(), std::back_inserter(taken),
                             mouseTakesCode);
                if (!taken.empty())
                    matches = taken;
                if (matches.size() > 1)
                    return refuse(text + ": the skin gives that name to codes " +
                                  formatDecimal(matches[0]) + " and " + formatDecimal(matches[1]) +
                                  "; give the code");
                number = matches.front();
            }
            if (!mouseTakesCode(*number))
                return refuse(text + ": " + codeRefusal(*number));
        } else if (!number) {
            return refuse(text + ": not a number");
        } else if (*number < known->min || *number > known->max) {
            return refuse(text + ": out of range " + range(*known));
        }
        parsed.assignments.push_back({known->name, *number});
    }
    return parsed;
}

void applyAssignments(ProfileSettings& settings, const std::vector<Assignment>& assignments)
{
    const std::vector<ProfileKey> keys = profileKeys();
    for (const Assignment& assignment : assignments) {
        const ProfileKey* known = findKey(keys, assignment.key);
        if (!known)
            continue;
        const auto byte = static_cast<std::uint8_t>(assignment.value);
        switch (known->field) {
        case Field::Button:
            settings.button(known->index) = assignment.value;
            break;
        case Field::Level:
            settings.DPI_LEVEL = assignment.value;
            break;
        case Field::Wheel:
            settings.WHEEL_STATUS = assignment.value;
            break;
        case Field::Step:
            settings.dpiStep(known->index) = byte;
            break;
        case Field::Enable:
            settings.dpiEnabled(known->index) = byte;
            break;
        case Field::Led:
            settings.LED_STATUS = byte;
            break;
        }
    }
}

std::string describeFault(const ProfileFault& fault, const ProfileSettings& settings)
{
    using Kind = ProfileFault::Kind;
    const std::string level = formatDecimal(fault.level + 1);
    switch (fault.kind) {
    case Kind::DpiStepOutOfRange:
        return "DPI_SET" + level + "=" + formatDecimal(settings.dpiStep(fault.level)) +
               " is out of range (0 to 4)";
    case Kind::NoLevelEnabled:
        return "no DPI level is enabled (DPI_SET_EN1 to DPI_SET_EN4 are all 0)";
    case Kind::LevelOutOfRange:
        return "DPI_LEVEL=" + formatDecimal(settings.DPI_LEVEL) + " is out of range (0 to 3)";
    case Kind::LevelNotEnabled:
        return "DPI_LEVEL=" + formatDecimal(settings.DPI_LEVEL) + " names level " + level +
               ", which is not enabled (DPI_SET_EN" + level + "=0)";
    case Kind::WheelOutOfRange:
        return "WHEEL_STATUS=" + formatDecimal(settings.WHEEL_STATUS) + " is out of range (0 to 1)";
    case Kind::LedOutOfRange:
        return "LED_STATUS=" + formatDecimal(settings.LED_STATUS) + " is out of range (0 to 3)";
    case Kind::NoLeftClick:
        return "no button of K1 to K7 holds the left click (code 1)";
    }
    return {};
}

std::string describeFaults(const ProfileSettings& settings)
{
    std::string text;
    for (const ProfileFault& fault : profileFaults(settings)) {
        if (!text.empty())
            text += "; ";
        text += describeFault(fault, settings);
    }
    return text;
}

} // namespace virevur::ctl
