#include "app/FeatureReportText.h"

#include <gtest/gtest.h>

#include <vector>

using virevur::describeFeatureReport;

TEST(FeatureReportText, DecodesEachCommand)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0}, "button K4 → 0x1F (report to host)"},
        {{7, 0x10, 1, 0x01, 0, 0, 0, 0, 0}, "button K1 → 0x01"},
        {{7, 0x10, 7, 0x02}, "button device button 7 → 0x02"},
        {{7, 0x11, 0, 0, 0}, "wheel 0"},
        {{7, 0x11, 1, 0}, "wheel 1"},
        {{7, 0x09, 0, 0x90, 0}, "DPI level 0, step 1 (1200), LED 0"},
        {{7, 0x09, 3, 0xC3}, "DPI level 3, step 4 (2400), LED 3"},
        {{7, 0x09, 1, 0x80}, "DPI level 1, step 0 (3200), LED 0"},
        {{7, 0x09, 1, 0x10}, "DPI level 1, step -7 (?), LED 0"},
        {{7, 0x20, 0, 0, 0}, "release"},
        {{7, 0x55, 1, 2}, "report 07 55 01 02"},
        {{6, 0x10, 1, 2}, "report 06 10 01 02"},
        {{7, 0x10}, "report 07 10"},
        {{}, "report"},
        {{7, 0x77, 0, 0, 0, 0, 0, 0, 9}, "report 07 77 00 00 00 00 00 00 …"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeFeatureReport(c.bytes), c.text);
}
