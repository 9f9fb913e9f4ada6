#include "macros/MacroFile.h"

#include "platform/IniFile.h"
#include "platform/Unicode.h"
#include "platform/WindowPort.h"
#include "profiles/Decimal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

namespace virevur
{

namespace
{

constexpr std::size_t kFieldWidth = 3;
constexpr std::size_t kValueLength = kMacroFieldCount * kFieldWidth; // 3192
constexpr std::size_t kHeaderFields = 44;
constexpr char kNotPartOfANumber = '?';

// Field f of the file -> byte offset in the record. The header keeps record order; each event's
// code, action and delay bytes sit together in the file but apart in the record.
constexpr std::size_t recordOffsetOfField(std::size_t field)
{
    if (field < kHeaderFields)
        return field;
    const std::size_t k = (field - kHeaderFields) / 4;
    switch ((field - kHeaderFields) % 4) {
    case 0:
        return 44 + 2 * k; // code
    case 1:
        return 45 + 2 * k; // action
    case 2:
        return 554 + 2 * k; // delay, low byte
    default:
        return 555 + 2 * k; // delay, high byte
    }
}

static_assert(recordOffsetOfField(43) == 43);
static_assert(recordOffsetOfField(44) == 44);
static_assert(recordOffsetOfField(47) == 555);
static_assert(recordOffsetOfField(kMacroFieldCount - 1) == MacroRecord::kSize - 1);

// The count as written: digits with an optional plus sign, nothing else.
std::optional<int> wholeCount(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.starts_with('-') || error != std::errc() ||
        end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string encodeMacroRecord(const MacroRecord& record)
{
    const auto bytes = record.toBytes();
    std::string value(kValueLength, '0');
    for (std::size_t field = 0; field < kMacroFieldCount; ++field) {
        const std::uint8_t byte = bytes[recordOffsetOfField(field)];
        value[kFieldWidth * field] = static_cast<char>('0' + byte / 100);
        value[kFieldWidth * field + 1] = static_cast<char>('0' + byte / 10 % 10);
        value[kFieldWidth * field + 2] = static_cast<char>('0' + byte % 10);
    }
    return value;
}

MacroRecord decodeMacroRecord(std::string_view value)
{
    // The file counts its text in UTF-16 code units, as the profile-string functions read it, so
    // fields are cut by code unit rather than by byte of the UTF-8 text: a non-ASCII character
    // then spoils only the field it stands in instead of shifting every field after it.
    const std::u16string units = utf8ToUtf16(value);
    std::array<std::uint8_t, MacroRecord::kSize> bytes{};
    for (std::size_t field = 0; field < kMacroFieldCount; ++field) {
        const std::size_t start = kFieldWidth * field;
        if (start >= units.size())
            break;
        // Outside ASCII no code unit is a digit, a sign or a blank: each ends the number as
        // any other character does.
        std::string text;
        for (char16_t unit : std::u16string_view(units).substr(start, kFieldWidth))
            text += unit < 0x80 ? static_cast<char>(unit) : kNotPartOfANumber;
        const std::int32_t number = parseDecimal(text);
        bytes[recordOffsetOfField(field)] = static_cast<std::uint8_t>(number & 0xFF);
    }
    return MacroRecord::fromBytes(bytes);
}

bool loadMacroFile(MacroTable& table, const std::filesystem::path& path, WindowPort& window)
{
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(path, error);
    if (!exists)
        window.showMessage("找不到配置文件");
    const IniDocument document = exists ? IniDocument::load(path) : IniDocument{};

    // A three-character buffer: at most two characters of the count are read. A count outside
    // the table (hand-edited file) is clamped into it rather than reading past the twelve slots.
    const int count = std::clamp<int>(parseDecimal(document.read(kMacroSection, "macroNum", 3)), 0,
                                      MacroTable::kSlotCount);
    for (int i = 0; i < count; ++i) {
        const std::string value = document.read(kMacroSection, std::to_string(i), kValueLength + 1);
        table.setRecord(i, decodeMacroRecord(value));
    }
    table.setMacroCount(count);
    table.setCurrentMacro(count >= 1 ? count - 1 : 0);
    return exists;
}

std::vector<std::string> macroFileDefects(const IniDocument& document)
{
    const std::string section(kMacroSection);
    if (!document.hasSection(kMacroSection))
        return {"[" + section + "] is missing (no macros are read)"};
    const std::optional<std::string> countText = document.value(kMacroSection, "macroNum");
    if (!countText)
        return {"macroNum is missing"};
    // The loader keeps two characters of the count: "012" would read as one macro.
    const std::optional<int> count = wholeCount(*countText);
    if (!count || *count < 0 || *count > MacroTable::kSlotCount ||
        parseDecimal(document.read(kMacroSection, "macroNum", 3)) != *count)
        return {"macroNum=" + *countText + " is not a number of macros from 0 to 12"};

    std::vector<std::string> defects;
    for (int i = 0; i < *count; ++i) {
        const std::string record = "macro " + std::to_string(i);
        const std::optional<std::string> value = document.value(kMacroSection, std::to_string(i));
        if (!value) {
            defects.push_back(record + " is missing (read as an empty macro)");
            continue;
        }
        // Counted as the loader counts, in UTF-16 code units.
        const std::size_t length = utf8ToUtf16(*value).size();
        if (length != kValueLength)
            defects.push_back(record + " is damaged: " + std::to_string(kValueLength) +
                              " digits expected, found " + std::to_string(length) + " characters");
    }
    return defects;
}

std::vector<std::string> macroFileDefects(const std::filesystem::path& file)
{
    return macroFileDefects(IniDocument::load(file));
}

bool importMacros(MacroTable& table, const std::filesystem::path& path, WindowPort& window)
{
    if (!macroFileDefects(path).empty()) {
        window.showMessage(kNoMacrosMessage);
        return false;
    }
    return loadMacroFile(table, path, window);
}

bool saveMacroFile(const MacroTable& table, const std::filesystem::path& path)
{
    IniDocument document = IniDocument::load(path);
    document.write(kMacroSection, "macroNum", std::to_string(table.macroCount()));
    for (int i = 0; i < table.macroCount(); ++i)
        document.write(kMacroSection, std::to_string(i), encodeMacroRecord(table.record(i)));
    return document.save(path);
}

bool saveWorkingMacros(const MacroTable& table, const std::filesystem::path& macroPath)
{
    return saveMacroFile(table, macroPath);
}

void restoreDefaultMacros(MacroTable& table, const std::filesystem::path& defaultMacroPath,
                          const std::filesystem::path& macroPath, WindowPort& window,
                          const std::function<void()>& refreshPage)
{
    loadMacroFile(table, defaultMacroPath, window);
    if (refreshPage)
        refreshPage();
    saveMacroFile(table, macroPath);
}

} // namespace virevur
