#include "platform/HidDescriptor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace virevur
{
namespace
{

// The mouse's vendor interface: two application collections in one descriptor, each with a
// report ID (6 for button events, 7 for configuration).
constexpr std::uint8_t kVendorDescriptor[] = {
    0x06, 0x00, 0xFF, // Usage Page (0xFF00)
    0x09, 0x01,       // Usage (1)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x06,       //   Report ID (6)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x08,       //   Report Count (8)
    0x09, 0x01,       //   Usage (1)
    0x81, 0x02,       //   Input (Data, Var, Abs)
    0xC0,             // End Collection
    0x06, 0x01, 0xFF, // Usage Page (0xFF01)
    0x09, 0x01,       // Usage (1)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x07,       //   Report ID (7)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x08,       //   Report Count (8)
    0x09, 0x01,       //   Usage (1)
    0xB1, 0x02,       //   Feature (Data, Var, Abs)
    0x85, 0x08,       //   Report ID (8)
    0x95, 0x03,       //   Report Count (3): a smaller report; the largest one counts
    0x09, 0x01,       //   Usage (1)
    0xB1, 0x02,       //   Feature (Data, Var, Abs)
    0xC0,             // End Collection
};

// A boot-protocol mouse without report IDs: 3 buttons + 5 bits padding, X and Y.
constexpr std::uint8_t kBootMouseDescriptor[] = {
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x02, // Usage (Mouse)
    0xA1, 0x01, // Collection (Application)
    0x09, 0x01, //   Usage (Pointer)
    0xA1, 0x00, //   Collection (Physical)
    0x05, 0x09, //     Usage Page (Button)
    0x19, 0x01, //     Usage Minimum (1)
    0x29, 0x03, //     Usage Maximum (3)
    0x15, 0x00, //     Logical Minimum (0)
    0x25, 0x01, //     Logical Maximum (1)
    0x95, 0x03, //     Report Count (3)
    0x75, 0x01, //     Report Size (1)
    0x81, 0x02, //     Input (Data, Var, Abs)
    0x95, 0x01, //     Report Count (1)
    0x75, 0x05, //     Report Size (5)
    0x81, 0x03, //     Input (Const)
    0x05, 0x01, //     Usage Page (Generic Desktop)
    0x09, 0x30, //     Usage (X)
    0x09, 0x31, //     Usage (Y)
    0x15, 0x81, //     Logical Minimum (-127)
    0x25, 0x7F, //     Logical Maximum (127)
    0x75, 0x08, //     Report Size (8)
    0x95, 0x02, //     Report Count (2)
    0x81, 0x06, //     Input (Data, Var, Rel)
    0xC0,       //   End Collection
    0xC0,       // End Collection
};

// A boot-protocol keyboard: modifiers, reserved byte, LED output report, six key codes.
constexpr std::uint8_t kBootKeyboardDescriptor[] = {
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x06, // Usage (Keyboard)
    0xA1, 0x01, // Collection (Application)
    0x05, 0x07, //   Usage Page (Keyboard)
    0x19, 0xE0, //   Usage Minimum (224)
    0x29, 0xE7, //   Usage Maximum (231)
    0x15, 0x00, //   Logical Minimum (0)
    0x25, 0x01, //   Logical Maximum (1)
    0x75, 0x01, //   Report Size (1)
    0x95, 0x08, //   Report Count (8)
    0x81, 0x02, //   Input (Data, Var, Abs): modifiers
    0x95, 0x01, //   Report Count (1)
    0x75, 0x08, //   Report Size (8)
    0x81, 0x01, //   Input (Const): reserved
    0x95, 0x05, //   Report Count (5)
    0x75, 0x01, //   Report Size (1)
    0x05, 0x08, //   Usage Page (LEDs)
    0x19, 0x01, //   Usage Minimum (1)
    0x29, 0x05, //   Usage Maximum (5)
    0x91, 0x02, //   Output (Data, Var, Abs)
    0x95, 0x01, //   Report Count (1)
    0x75, 0x03, //   Report Size (3)
    0x91, 0x01, //   Output (Const)
    0x95, 0x06, //   Report Count (6)
    0x75, 0x08, //   Report Size (8)
    0x15, 0x00, //   Logical Minimum (0)
    0x25, 0x65, //   Logical Maximum (101)
    0x05, 0x07, //   Usage Page (Keyboard)
    0x19, 0x00, //   Usage Minimum (0)
    0x29, 0x65, //   Usage Maximum (101)
    0x81, 0x00, //   Input (Data, Array)
    0xC0,       // End Collection
};

TEST(HidDescriptor, VendorCollectionsWithReportIds)
{
    const auto info = parseHidDescriptor(kVendorDescriptor);
    EXPECT_TRUE(info.wellFormed);
    EXPECT_TRUE(info.usesReportIds);
    ASSERT_EQ(info.collections.size(), 2u);
    EXPECT_EQ(info.collections[0].usagePage, 0xFF00);
    EXPECT_EQ(info.collections[0].usage, 1);
    EXPECT_EQ(info.collections[0].inputReportLength, 9);
    EXPECT_EQ(info.collections[0].featureReportLength, 0);
    EXPECT_EQ(info.collections[0].inputReportIds, std::vector<std::uint8_t>{6});
    EXPECT_EQ(info.collections[1].usagePage, 0xFF01);
    EXPECT_EQ(info.collections[1].usage, 1);
    EXPECT_EQ(info.collections[1].inputReportLength, 0);
    EXPECT_EQ(info.collections[1].featureReportLength, 9);
    EXPECT_TRUE(info.collections[1].inputReportIds.empty());
}

TEST(HidDescriptor, BootMouseWithoutReportIds)
{
    const auto info = parseHidDescriptor(kBootMouseDescriptor);
    EXPECT_TRUE(info.wellFormed);
    EXPECT_FALSE(info.usesReportIds);
    ASSERT_EQ(info.collections.size(), 1u); // the physical collection is nested, not top level
    EXPECT_EQ(info.collections[0].usagePage, 1);
    EXPECT_EQ(info.collections[0].usage, 2);
    EXPECT_EQ(info.collections[0].inputReportLength, 3);
    EXPECT_EQ(info.collections[0].featureReportLength, 0);
    EXPECT_TRUE(info.collections[0].inputReportIds.empty());
}

TEST(HidDescriptor, BootKeyboard)
{
    const auto info = parseHidDescriptor(kBootKeyboardDescriptor);
    EXPECT_TRUE(info.wellFormed);
    ASSERT_EQ(info.collections.size(), 1u);
    EXPECT_EQ(info.collections[0].usagePage, 1);
    EXPECT_EQ(info.collections[0].usage, 6);
    EXPECT_EQ(info.collections[0].inputReportLength, 8);
    EXPECT_EQ(info.collections[0].outputReportLength, 1);
}

TEST(HidDescriptor, ExtendedUsageLongItemsAndPushPop)
{
    constexpr std::uint8_t descriptor[] = {
        0x05, 0x01,                   // Usage Page (Generic Desktop): overridden below
        0x0B, 0x01, 0x00, 0x01, 0xFF, // Usage (0xFF01:0001), four-byte usage with its page
        0xA1, 0x01,                   // Collection (Application)
        0xFE, 0x02, 0x10, 0xAA, 0xBB, //   long item, two data bytes, skipped
        0x75, 0x08, 0x95, 0x04,       //   Report Size 8, Report Count 4
        0xA4,                         //   Push
        0x95, 0x10,                   //   Report Count 16
        0xB4,                         //   Pop: back to 4
        0xB1, 0x02,                   //   Feature
        0xC0,                         // End Collection
    };
    const auto info = parseHidDescriptor(descriptor);
    EXPECT_TRUE(info.wellFormed);
    ASSERT_EQ(info.collections.size(), 1u);
    EXPECT_EQ(info.collections[0].usagePage, 0xFF01);
    EXPECT_EQ(info.collections[0].usage, 1);
    EXPECT_EQ(info.collections[0].featureReportLength, 4);
}

// A short usage takes the usage page in force when its main item comes, so firmware that names
// the page after the usage still shows its vendor collection.
TEST(HidDescriptor, UsagePageAfterTheUsageAppliesToIt)
{
    constexpr std::uint8_t descriptor[] = {
        0x05, 0x01,       // Usage Page (Generic Desktop)
        0x09, 0x01,       // Usage (1)
        0x06, 0x00, 0xFF, // Usage Page (0xFF00), before the collection
        0xA1, 0x01,       // Collection (Application)
        0x85, 0x06,       //   Report ID 6
        0x75, 0x08,       //   Report Size 8
        0x95, 0x08,       //   Report Count 8
        0x81, 0x02,       //   Input
        0xC0,             // End Collection
    };
    const auto info = parseHidDescriptor(descriptor);
    EXPECT_TRUE(info.wellFormed);
    ASSERT_EQ(info.collections.size(), 1u);
    EXPECT_EQ(info.collections[0].usagePage, 0xFF00);
    EXPECT_EQ(info.collections[0].usage, 1);
    EXPECT_EQ(info.collections[0].inputReportLength, 9);
}

struct MalformedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t collections;
};

class HidDescriptorMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(HidDescriptorMalformed, ReportsFaultAndKeepsWhatWasFound)
{
    const auto& c = GetParam();
    const auto info = parseHidDescriptor(c.bytes);
    EXPECT_FALSE(info.wellFormed);
    EXPECT_EQ(info.collections.size(), c.collections);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HidDescriptorMalformed,
    ::testing::Values(
        // Usage Page announces two data bytes, only one follows.
        MalformedCase{"TruncatedShortItem", {0x06, 0x00}, 0},
        // Four-byte item cut after the collection opened.
        MalformedCase{"TruncatedInsideCollection", {0x09, 0x01, 0xA1, 0x01, 0x97, 0x01, 0x02}, 1},
        // Long item claiming 200 data bytes.
        MalformedCase{"TruncatedLongItem", {0xFE, 0xC8, 0x01, 0x00}, 0},
        MalformedCase{"LongItemWithoutHeader", {0xFE, 0x01}, 0},
        MalformedCase{"CollectionNeverClosed", {0x09, 0x01, 0xA1, 0x01, 0xA1, 0x00, 0xC0}, 1},
        MalformedCase{"EndWithoutCollection", {0xC0, 0x09, 0x01, 0xA1, 0x01, 0xC0}, 1},
        MalformedCase{"PopWithoutPush", {0xB4, 0x09, 0x01, 0xA1, 0x01, 0xC0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HidDescriptor, HugeReportSizesSaturate)
{
    constexpr std::uint8_t descriptor[] = {
        0x09, 0x01, 0xA1, 0x01,             // Usage (1), Collection (Application)
        0x77, 0xFF, 0xFF, 0xFF, 0xFF,       //   Report Size (0xFFFFFFFF)
        0x97, 0xFF, 0xFF, 0xFF, 0xFF,       //   Report Count (0xFFFFFFFF)
        0x81, 0x02, 0x81, 0x02, 0x81, 0x02, //   Input three times
        0xC0,
    };
    const auto info = parseHidDescriptor(descriptor);
    ASSERT_EQ(info.collections.size(), 1u);
    EXPECT_EQ(info.collections[0].inputReportLength, 0xFFFF);
}

TEST(HidDescriptor, EmptyDescriptorHasNoCollections)
{
    const auto info = parseHidDescriptor({});
    EXPECT_TRUE(info.wellFormed);
    EXPECT_TRUE(info.collections.empty());
}

} // namespace
} // namespace virevur
