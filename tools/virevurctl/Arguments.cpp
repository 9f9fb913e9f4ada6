#include "tools/virevurctl/Arguments.h"

#include "platform/Unicode.h"

#include "profiles/Decimal.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

namespace virevur::ctl
{

std::optional<ProfileSlot> parseSlot(const std::string& text)
{
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (digits == text.size() || text.size() > 10)
        return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    return parseDecimal(text);
}

std::optional<std::int32_t> wholeNumber(std::string_view text)
{
    const bool plus = text.starts_with('+');
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.starts_with('-')))
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<ProfileSlot> parseUserSlot(const std::string& text)
{
    const std::optional<ProfileSlot> slot = parseSlot(text);
    if (!slot || *slot < 1 || *slot > 5)
        return std::nullopt;
    return slot;
}

std::optional<std::string> unreadableFile(const std::filesystem::path& file, bool missingIsEmpty)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (missingIsEmpty)
            return std::nullopt;
        return "no such file: " + utf8FromPath(file);
    }
    if (!std::filesystem::is_regular_file(status) || !std::ifstream(file))
        return "cannot read " + utf8FromPath(file);
    return std::nullopt;
}

bool takeFlag(std::vector<std::string>& arguments, const std::string& option)
{
    const auto end = std::remove(arguments.begin(), arguments.end(), option);
    const bool found = end != arguments.end();
    arguments.erase(end, arguments.end());
    return found;
}

std::optional<std::string> takeOption(std::vector<std::string>& arguments,
                                      const std::string& option, std::string& error)
{
    std::optional<std::string> value;
    for (std::size_t i = 0; i < arguments.size();) {
        if (arguments[i] != option) {
            ++i;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i));
            return std::nullopt;
        }
        value = arguments[i + 1];
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return value;
}

} // namespace virevur::ctl
