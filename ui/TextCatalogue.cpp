#include "ui/TextCatalogue.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace virevur
{

namespace
{

constexpr bool before(const CatalogueEntry& a, const CatalogueEntry& b)
{
    return std::tie(a.context, a.source) < std::tie(b.context, b.source);
}

constexpr CatalogueEntry kEntries[] = {
#include "TextCatalogueEntries.inc"
};

// Sorted while compiling, so that the catalogue's own order may be any.
constexpr auto sortedEntries()
{
    std::array<CatalogueEntry, std::size(kEntries)> sorted{};
    std::copy(std::begin(kEntries), std::end(kEntries), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), before);
    return sorted;
}

constexpr auto kSorted = sortedEntries();

// One translation per text: two for the same text would make the answer depend on the order.
static_assert(std::adjacent_find(kSorted.begin(), kSorted.end(),
                                 [](const CatalogueEntry& a, const CatalogueEntry& b) {
                                     return !before(a, b) && !before(b, a);
                                 }) == kSorted.end(),
              "the catalogue translates a text twice");

} // namespace

std::span<const CatalogueEntry> englishCatalogue()
{
    return kSorted;
}

std::string_view englishText(std::string_view context, std::string_view source)
{
    const CatalogueEntry key{context, source, {}};
    const auto found = std::lower_bound(kSorted.begin(), kSorted.end(), key, before);
    if (found == kSorted.end() || found->context != context || found->source != source)
        return source;
    return found->translation;
}

std::string_view textIn(UiLanguage language, std::string_view context, std::string_view source)
{
    return language == UiLanguage::English ? englishText(context, source) : source;
}

std::string withArgument(std::string_view text, std::string_view value)
{
    constexpr std::string_view marker = "%1";
    std::string result;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker)) {
        result.append(text.substr(0, at)).append(value);
        text.remove_prefix(at + marker.size());
    }
    return result.append(text);
}

std::string eventLineIn(UiLanguage language, std::string_view line)
{
    for (const std::string_view arrow : {std::string_view("[↓]"), std::string_view("[↑]")})
        if (line.starts_with(arrow))
            return std::string(arrow).append(
                textIn(language, kCoreTextContext, line.substr(arrow.size())));
    return std::string(line);
}

} // namespace virevur
