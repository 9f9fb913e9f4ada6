#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(Utf8ToUtf16Test, ValidTextRoundTripsAndInvalidBytesBecomeReplacements)
{
    for (const std::u16string text : {u"", u"Jump", u"宏二 ↓", u"a\U0001F600b", u"\u00E9\u07FF"})
        EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } invalid[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xE5\xAE", u"\uFFFD\uFFFD"},                     // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const Case& c : invalid)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
}

} // namespace
} // namespace virevur
