#include "macros/MacroEventText.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(MacroEventTextTest, KeyNames)
{
    struct Case {
        std::uint8_t code;
        const char* name;
    };
    const Case cases[] = {
        {65, "A"},           {90, "Z"},         {48, "0"},        {57, "9"},
        {13, "RETURN"},      {18, "MENU"},      {44, "SNAPSHOT"}, {96, "NUMPAD0"},
        {111, "DIVIDE"},     {112, "F1"},       {135, "F24"},     {165, "RMENU"},
        {192, "`~"},         {220, "\\|"},      {222, " ' "},     {240, "Left_Key"},
        {242, "Middle_Key"}, {243, "不可录制"}, {0, "不可录制"},  {94, "不可录制"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroKeyName(c.code), c.name) << int(c.code);
}

TEST(MacroEventTextTest, LinesOfAMacro)
{
    MacroRecord record;
    record.eventCount = 3;
    record.setEvent(0, {65, 1, 120});
    record.setEvent(1, {240, 2, 30});
    record.setEvent(2, {53, 7, 999});
    const std::vector<std::string> expected = {"[↓]A", "    120ms", "[↑]Left_Key", "    30ms", "5"};
    EXPECT_EQ(macroEventLines(record), expected);
    record.eventCount = 0;
    EXPECT_TRUE(macroEventLines(record).empty());
}

} // namespace
} // namespace virevur
