#include "platform/FileDialogs.h"

namespace virevur
{

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter)
{
    std::vector<std::string_view> parts;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        parts.push_back(filter.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        filter.remove_prefix(bar + 1);
    }
    std::vector<FileFilterEntry> entries;
    // The bars stand for the string ends of the platform's filter list, which ends at the first
    // empty string (the closing "||").
    for (std::size_t k = 0; k + 1 < parts.size() && !parts[k].empty() && !parts[k + 1].empty();
         k += 2)
        entries.push_back({std::string(parts[k]), std::string(parts[k + 1])});
    return entries;
}

} // namespace virevur
