#include "ui/SkinReader.h"

#include "platform/IniFile.h"
#include "profiles/Decimal.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

namespace virevur
{

namespace
{

constexpr std::string_view kMissingFileMessage = "找不到配置文件";
constexpr std::string_view kTooManyCommasMessage = "加载ini错误！";

// x + width (or y + height) as the far edge of an area. A hand-edited skin may hold values
// near the 32-bit limits; the far edge saturates instead of overflowing, which keeps every
// ordinary rectangle exactly as written.
std::int32_t farEdge(std::int32_t origin, std::int32_t extent)
{
    const std::int64_t edge = std::int64_t{origin} + extent;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        edge, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::array<std::string, 7> splitSkinValue(std::string_view value, bool* tooManyCommas)
{
    std::array<std::string, 7> fields;
    const auto commas = static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
    if (tooManyCommas)
        *tooManyCommas = commas > 6;
    if (commas == 0) {
        fields[0] = std::string(value);
        return fields;
    }
    // Fields 0..5 each end at a comma. Field 6 starts after the sixth comma and ends at the next
    // one (commas never belong to a field). The text after the last comma of a value with fewer
    // than six commas is not a field: a used field must be followed by its comma.
    std::size_t start = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        const std::size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            if (k == 6)
                fields[6] = std::string(value.substr(start));
            break;
        }
        fields[k] = std::string(value.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

SkinReader::SkinReader(WindowPort& window, std::function<void()> closeProgram)
    : m_window(window), m_closeProgram(std::move(closeProgram))
{
}

SkinReader::~SkinReader() = default;

const IniDocument& SkinReader::document(const std::filesystem::path& file)
{
    auto& slot = m_documents[file];
    if (!slot)
        slot = std::make_unique<IniDocument>(IniDocument::load(file));
    return *slot;
}

std::array<std::string, 7> SkinReader::readSkinList(const std::filesystem::path& file,
                                                    std::string_view section, int key)
{
    if (m_missingReported)
        return {};
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        // The first missing file ends the program after start-up; the message comes once and
        // nothing more is read, so a broken skin folder gives one box, not hundreds.
        m_missingReported = true;
        m_window.showMessage(kMissingFileMessage);
        if (m_closeProgram)
            m_closeProgram();
        return {};
    }
    // The read buffer holds 259 characters and the terminator.
    const std::string value = document(file).read(section, formatDecimal(key), kMaxValueLength + 1);
    bool tooManyCommas = false;
    auto fields = splitSkinValue(value, &tooManyCommas);
    if (tooManyCommas)
        m_window.showMessage(kTooManyCommasMessage);
    return fields;
}

SkinEntry SkinReader::readEntry(const std::filesystem::path& file, int key)
{
    auto fields = readSkinList(file, "BUTTONPOS", key);
    SkinEntry entry;
    entry.x = parseDecimal(fields[1]);
    entry.y = parseDecimal(fields[2]);
    entry.width = farEdge(entry.x, parseDecimal(fields[3])) - entry.x;
    entry.height = farEdge(entry.y, parseDecimal(fields[4])) - entry.y;
    entry.text = std::move(fields[5]);
    return entry;
}

SkinRect SkinReader::readRect(const std::filesystem::path& file, std::string_view section, int key)
{
    const auto fields = readSkinList(file, section, key);
    SkinRect rect;
    rect.left = parseDecimal(fields[1]);
    rect.top = parseDecimal(fields[2]);
    rect.right = farEdge(rect.left, parseDecimal(fields[3]));
    rect.bottom = farEdge(rect.top, parseDecimal(fields[4]));
    return rect;
}

void SkinReader::loadLayout(const std::filesystem::path& skinsDir, SkinLayout& layout)
{
    const auto mainFile = skinsDir / kSkinMainFile;
    for (int i = 0; i < static_cast<int>(layout.mainEntries.size()); ++i)
        layout.mainEntries[i] = readEntry(mainFile, i);

    layout.functionNames[0].clear();
    for (int code = 1; code < static_cast<int>(layout.functionNames.size()); ++code)
        layout.functionNames[code] = std::move(readSkinList(mainFile, "FUN_STRING", code)[0]);

    const auto colorFile = skinsDir / kSkinColorFile;
    for (int i = 0; i < static_cast<int>(layout.colorEntries.size()); ++i)
        layout.colorEntries[i] = readEntry(colorFile, i);

    const auto advanceFile = skinsDir / kSkinAdvanceFile;
    for (int i = 0; i < static_cast<int>(layout.advancedEntries.size()); ++i)
        layout.advancedEntries[i] = readEntry(advanceFile, i);
    layout.repeatCountEditRect = readRect(advanceFile, "EDIT", 3);
    layout.macroNameEditRect = readRect(advanceFile, "EDIT", 4);
    layout.macroListRect = readRect(advanceFile, "MACRODISPLAY", 1);
    layout.eventListRect = readRect(advanceFile, "MACRODISPLAY", 2);
}

void SkinReader::loadWarningLayout(const std::filesystem::path& skinsDir, SkinLayout& layout)
{
    const auto warningFile = skinsDir / kSkinWarningFile;
    for (int i = 0; i < static_cast<int>(layout.warningEntries.size()); ++i)
        layout.warningEntries[i] = readEntry(warningFile, i);
}

} // namespace virevur
