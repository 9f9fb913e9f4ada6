#include "tools/virevurctl/DataFileCheck.h"

#include "macros/MacroFile.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"
#include "profiles/Decimal.h"
#include "profiles/ProfileStore.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/ProfileAssignments.h"

#include <optional>

namespace virevur::ctl
{

namespace
{

constexpr std::size_t kMacroValueLength = kMacroFieldCount * 3;

// The keys of a profile section with the characters their read buffer keeps.
std::vector<std::pair<std::string, std::size_t>> profileKeys()
{
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (int n = 1; n <= kButtonCount; ++n)
        keys.emplace_back("K" + formatDecimal(n), 4);
    keys.emplace_back("DPI_LEVEL", 4);
    keys.emplace_back("WHEEL_STATUS", 4);
    for (int j = 1; j <= kDpiLevelCount; ++j) {
        keys.emplace_back("DPI_SET" + formatDecimal(j), 9);
        keys.emplace_back("DPI_SET_EN" + formatDecimal(j), 9);
    }
    keys.emplace_back("LED_STATUS", 4);
    return keys;
}

// Why a file cannot be read at all, or nothing.
std::optional<std::string> unreadable(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return "the file is missing";
    if (const auto reason = unreadableFile(file, false))
        return reason;
    return std::nullopt;
}

} // namespace

std::vector<std::string> profileStoreProblems(const std::filesystem::path& configIni)
{
    if (const auto reason = unreadable(configIni))
        return {*reason};
    std::vector<std::string> problems;
    const IniDocument document = IniDocument::load(configIni);

    const std::optional<std::string> current = document.value("Init", "CurConfig");
    const std::optional<std::int32_t> number = current ? wholeNumber(*current) : std::nullopt;
    if (!current)
        problems.push_back("[Init] CurConfig is missing (the program starts on profile 0)");
    else if (!number || *number < 1 || *number > 5)
        problems.push_back("[Init] CurConfig=" + *current + " names no profile from 1 to 5");

    for (ProfileSlot slot = 1; slot <= 5; ++slot) {
        const std::string section = "Config" + formatDecimal(slot);
        if (!document.hasSection(section)) {
            problems.push_back("[" + section + "] is missing (the program loads it as zeros)");
            continue;
        }
        for (const auto& [key, kept] : profileKeys()) {
            const std::optional<std::string> value = document.value(section, key);
            if (!value)
                problems.push_back("[" + section + "] " + key + " is missing (read as 0)");
            else if (!wholeNumber(*value) || value->size() > kept)
                problems.push_back(
                    "[" + section + "] " + key + "=" + *value + " is read as " +
                    formatDecimal(parseDecimal(document.read(section, key, kept + 1))));
        }
        const ProfileSettings stored = ProfileStore::readProfileSection(document, section);
        if (const std::string faults = describeFaults(stored); !faults.empty())
            problems.push_back("[" + section + "] " + faults + " (the program repairs it)");
        for (int n = 1; n <= kButtonCount; ++n) {
            if (!mouseTakesCode(stored.button(n)))
                problems.push_back("[" + section + "] K" + formatDecimal(n) + "=" +
                                   formatDecimal(stored.button(n)) +
                                   " is a code the mouse does not take");
        }
    }
    return problems;
}

std::vector<std::string> macroFileProblems(const std::filesystem::path& macroFile)
{
    if (const auto reason = unreadable(macroFile))
        return {*reason};
    const IniDocument document = IniDocument::load(macroFile);
    // What makes the file no macro file at all, as the window's import sees it.
    std::vector<std::string> problems = macroFileDefects(document);
    if (!problems.empty())
        return problems;

    // Beyond that, what the loader reads differently from what was meant.
    const int count = parseDecimal(document.read(kMacroSection, "macroNum", 3));
    for (int i = 0; i < count; ++i) {
        const std::string record = "macro " + formatDecimal(i);
        const std::string value = document.value(kMacroSection, formatDecimal(i)).value_or("");
        if (value.find_first_not_of("0123456789") != std::string::npos) {
            problems.push_back(record + " is damaged: " + formatDecimal(kMacroValueLength) +
                               " digits expected, found " +
                               formatDecimal(static_cast<std::int64_t>(value.size())) +
                               " characters");
            continue;
        }
        for (std::size_t field = 0; field < kMacroFieldCount; ++field) {
            if (parseDecimal(std::string_view(value).substr(3 * field, 3)) > 255) {
                problems.push_back(record + ": field " +
                                   formatDecimal(static_cast<std::int64_t>(field)) +
                                   " is above 255");
                break;
            }
        }
        const MacroRecord decoded = decodeMacroRecord(value);
        if (decoded.name().size() >= MacroRecord::kNameLength)
            problems.push_back(record + ": the name has no end within its 20 characters");
        if (decoded.repeatMode > 1)
            problems.push_back(record + ": repeat mode " + formatDecimal(decoded.repeatMode) +
                               " is neither 0 nor 1");
    }
    return problems;
}

} // namespace virevur::ctl
