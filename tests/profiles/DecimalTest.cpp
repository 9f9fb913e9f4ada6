#include "profiles/Decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace virevur
{
namespace
{

struct ParseCase {
    const char* text;
    std::int32_t expected;
};

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDecimalTest, Converts)
{
    EXPECT_EQ(parseDecimal(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    ::testing::Values(
        ParseCase{"17", 17}, ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{" \t\r\n 42", 42},
        ParseCase{"-1", -1}, ParseCase{"+8", 8}, ParseCase{"12ab3", 12}, ParseCase{"007", 7},
        ParseCase{"-", 0}, ParseCase{"+-3", 0}, ParseCase{"- 3", 0}, ParseCase{"3.9", 3},
        ParseCase{"2147483647", 2147483647},
        ParseCase{"2147483648", std::numeric_limits<std::int32_t>::max()},
        ParseCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        ParseCase{"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
        ParseCase{"99999999999999999999999", std::numeric_limits<std::int32_t>::max()}));

TEST(FormatDecimalTest, WritesLikePercentD)
{
    EXPECT_EQ(formatDecimal(0), "0");
    EXPECT_EQ(formatDecimal(255), "255");
    EXPECT_EQ(formatDecimal(-1), "-1");
    EXPECT_EQ(formatDecimal(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

} // namespace
} // namespace virevur
