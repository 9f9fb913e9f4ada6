// The English catalogue as the window without Qt translations carries it: the table made from the
// catalogue when the program is built.
#include "ui/TextCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace virevur
{
namespace
{

std::string between(const std::string& text, const std::string& open, const std::string& close,
                    std::size_t& from)
{
    const std::size_t start = text.find(open, from);
    if (start == std::string::npos) {
        from = std::string::npos;
        return {};
    }
    const std::size_t end = text.find(close, start + open.size());
    from = end == std::string::npos ? end : end + close.size();
    return end == std::string::npos ? std::string()
                                    : text.substr(start + open.size(), end - start - open.size());
}

std::string unescaped(std::string text)
{
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
        const std::string e = entity;
        for (std::size_t at = text.find(e); at != std::string::npos; at = text.find(e, at + 1))
            text.replace(at, e.size(), character);
    }
    return text;
}

// The messages of the catalogue file, read here on their own: context, source, translation.
std::vector<CatalogueEntry> messagesOf(const std::string& file, std::vector<std::string>& store)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::array<std::size_t, 3>> at;
    for (std::size_t from = 0; from != std::string::npos;) {
        const std::string context = between(text, "<context>", "</context>", from);
        if (from == std::string::npos)
            break;
        std::size_t inner = 0;
        const std::string name = between(context, "<name>", "</name>", inner);
        while (inner != std::string::npos) {
            const std::string message = between(context, "<message>", "</message>", inner);
            if (inner == std::string::npos)
                break;
            std::size_t part = 0;
            store.push_back(unescaped(name));
            store.push_back(unescaped(between(message, "<source>", "</source>", part)));
            part = 0;
            store.push_back(unescaped(between(message, "<translation>", "</translation>", part)));
            at.push_back({store.size() - 3, store.size() - 2, store.size() - 1});
        }
    }
    std::vector<CatalogueEntry> messages;
    for (const auto& [c, s, t] : at)
        messages.push_back({store[c], store[s], store[t]});
    return messages;
}

TEST(TextCatalogueTest, EveryMessageOfTheCatalogueIsInTheTableWithItsTranslation)
{
    std::vector<std::string> store;
    store.reserve(1000); // the views below point into it
    const std::vector<CatalogueEntry> messages = messagesOf(VIREVUR_TEST_CATALOGUE, store);
    ASSERT_GE(messages.size(), 28u)
        << "the catalogue " << VIREVUR_TEST_CATALOGUE << " was not read";
    EXPECT_EQ(englishCatalogue().size(), messages.size());
    for (const CatalogueEntry& m : messages) {
        ASSERT_FALSE(m.translation.empty()) << m.source;
        EXPECT_EQ(englishText(m.context, m.source), m.translation) << m.context << ' ' << m.source;
    }
}

TEST(TextCatalogueTest, KnownTextsInEachLanguage)
{
    const struct {
        std::string_view context;
        std::string_view source;
        std::string_view english;
    } cases[] = {
        {kCoreTextContext, "文件中没有宏", "The file holds no macros"},
        {kCoreTextContext, "退出驱动", "Exit driver"},
        // Trailing blanks belong to the text.
        {kCoreTextContext, "显示界面   ", "Show window"},
        {kMainWindowContext, "配置完成，请点击鼠标第[%1]键运行驱动",
         "Done: click mouse button [%1] to start the driver"},
        {kNotificationContext, "配置%1", "Profile %1"},
        // Escaped in the file: the ampersand; a tab kept as it is.
        {"SystemMenu", "关闭(&C)\tAlt+F4", "&Close\tAlt+F4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(englishText(c.context, c.source), c.english) << c.source;
        EXPECT_EQ(textIn(UiLanguage::English, c.context, c.source), c.english) << c.source;
        EXPECT_EQ(textIn(UiLanguage::Chinese, c.context, c.source), c.source) << c.source;
    }
}

TEST(TextCatalogueTest, TextsTheCatalogueLacksComeBackUnchanged)
{
    const struct {
        std::string_view context;
        std::string_view source;
    } cases[] = {
        {kCoreTextContext, "宏1"},
        {kCoreTextContext, ""},
        {kCoreTextContext, "文件中没有"},     // a part of a text
        {kCoreTextContext, "文件中没有宏 "},  // one with a blank more
        {kCoreTextContext, "显示界面"},       // one with the blanks less
        {kMainWindowContext, "文件中没有宏"}, // a text of another context
        {"NoSuchContext", "录制"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(englishText(c.context, c.source), c.source) << c.context << ' ' << c.source;
}

TEST(TextCatalogueTest, TheTableIsOrderedForItsLookups)
{
    const auto table = englishCatalogue();
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return std::tie(a.context, a.source) < std::tie(b.context, b.source);
    }));
}

TEST(TextCatalogueTest, ArgumentsAndEventLines)
{
    EXPECT_EQ(withArgument("Profile %1", "3"), "Profile 3");
    EXPECT_EQ(withArgument("[%1] and [%1]", "12"), "[12] and [12]");
    EXPECT_EQ(withArgument("no marker", "1"), "no marker");
    EXPECT_EQ(withArgument("%1", "%1"), "%1"); // the value is not read again

    const struct {
        std::string_view line;
        std::string_view english;
    } lines[] = {
        {"[↓]不可录制", "[↓]Not recordable"},
        {"[↑]不可录制", "[↑]Not recordable"},
        {"[↓]A", "[↓]A"},
        {"[↑]Left_Key", "[↑]Left_Key"},
        {"    30ms", "    30ms"},
        {"不可录制", "不可录制"}, // no arrow: not a key's line
        {"", ""},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(eventLineIn(UiLanguage::English, l.line), l.english) << l.line;
        EXPECT_EQ(eventLineIn(UiLanguage::Chinese, l.line), l.line) << l.line;
    }
}

} // namespace
} // namespace virevur
