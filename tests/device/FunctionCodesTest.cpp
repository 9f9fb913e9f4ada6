#include "device/FunctionCodes.h"
#include "device/FeatureReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace virevur
{
namespace
{

using S = SoftwareFunction;

struct CodeCase {
    FunctionCode code;
    std::optional<std::uint8_t> deviceCode;
    int dpiRole;
    SoftwareFunction software;
    bool refused = false;
};

class FunctionCodeTable : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(FunctionCodeTable, GivesDeviceCodeRoleAndFunction)
{
    const CodeCase& c = GetParam();
    const FunctionInfo info = functionInfo(c.code);
    EXPECT_EQ(info.deviceCode, c.deviceCode) << "code " << c.code;
    EXPECT_EQ(info.dpiRole, c.dpiRole) << "code " << c.code;
    EXPECT_EQ(info.software, c.software) << "code " << c.code;
    EXPECT_EQ(info.refused, c.refused) << "code " << c.code;
}

constexpr std::optional<std::uint8_t> none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Codes, FunctionCodeTable,
    ::testing::Values(CodeCase{std::numeric_limits<FunctionCode>::min(), none, 0, S::none},
                      CodeCase{-1, none, 0, S::none}, CodeCase{0, 0, 0, S::none},
                      CodeCase{1, 1, 0, S::none}, CodeCase{5, 5, 0, S::none},
                      CodeCase{6, 0x1F, 2, S::dpi}, CodeCase{7, none, 0, S::none},
                      CodeCase{10, none, 0, S::none}, CodeCase{11, 7, 0, S::none},
                      CodeCase{16, 12, 0, S::none}, CodeCase{17, 0x1F, 1, S::dpi},
                      CodeCase{18, 0x1F, -1, S::dpi}, CodeCase{19, 8, 0, S::none, true},
                      CodeCase{20, none, 0, S::none}, CodeCase{21, 13, 0, S::none},
                      CodeCase{25, 17, 0, S::none}, CodeCase{26, 0x1F, 0, S::mute},
                      CodeCase{27, 0x1F, 0, S::none}, CodeCase{30, 0x1F, 0, S::none},
                      CodeCase{31, 0x1F, 0, S::copy}, CodeCase{32, 0x1F, 0, S::paste},
                      CodeCase{33, 0x1F, 0, S::selectAll}, CodeCase{34, 0x1F, 0, S::undo},
                      CodeCase{35, 0x1F, 0, S::closeWindow},
                      CodeCase{36, 0x1F, 0, S::computerFolder}, CodeCase{37, 0x1F, 0, S::lock},
                      CodeCase{38, 0x1F, 0, S::calculator}, CodeCase{39, 0x1F, 0, S::commandPrompt},
                      CodeCase{40, 0x1F, 0, S::nextProfile}, CodeCase{41, 0x1F, 0, S::macro},
                      CodeCase{52, 0x1F, 0, S::macro}, CodeCase{53, none, 0, S::none},
                      CodeCase{std::numeric_limits<FunctionCode>::max(), none, 0, S::none}));

TEST(FunctionCodes, EverySentDeviceCodeIsOneTheMouseTakes)
{
    for (FunctionCode code = -5; code <= 60; ++code) {
        const auto info = functionInfo(code);
        if (info.deviceCode) {
            EXPECT_TRUE(*info.deviceCode <= 0x11 || *info.deviceCode == 0x1F) << "code " << code;
        }
    }
}

TEST(FunctionCodes, DeviceButtonNumbersAndTheirSlots)
{
    const std::array<int, 7> expected{1, 3, 2, 8, 6, 5, 4};
    for (int slot = 1; slot <= 7; ++slot) {
        EXPECT_EQ(deviceButtonNumber[slot - 1], expected[slot - 1]);
        EXPECT_EQ(slotForDeviceButton(expected[slot - 1]), slot);
    }
    EXPECT_EQ(slotForDeviceButton(7), 0);
    EXPECT_EQ(slotForDeviceButton(0), 0);
}

std::vector<std::uint8_t> bytesOf(const FeatureReport& report)
{
    return {report.bytes().begin(), report.bytes().end()};
}

TEST(FeatureReport, EncodesEachCommandZeroPadded)
{
    using V = std::vector<std::uint8_t>;
    EXPECT_EQ(bytesOf(FeatureReport::buttonFunction(8, 0x1F, 9)),
              (V{7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(FeatureReport::wheel(0x101, 6)), (V{7, 0x11, 1, 0, 0, 0}));
    EXPECT_EQ(bytesOf(FeatureReport::dpiLed(0, 1, 0, 5)), (V{7, 0x09, 0, 0x90, 0}));
    EXPECT_EQ(bytesOf(FeatureReport::dpiLed(2, 0, 3, 4)), (V{7, 0x09, 2, 0x83}));
    // (step + 8) * 16 + LED wraps modulo 256.
    EXPECT_EQ(bytesOf(FeatureReport::dpiLed(3, 8, 1, 4)), (V{7, 0x09, 3, 0x01}));
    EXPECT_EQ(bytesOf(FeatureReport::release(8)), (V{7, 0x20, 0, 0, 0, 0, 0, 0}));
}

TEST(FeatureReport, LengthNeverExceedsTheBuffer)
{
    const auto longest = FeatureReport::release(65535);
    ASSERT_EQ(longest.bytes().size(), kFeatureBufferSize);
    EXPECT_EQ(longest.bytes()[1], 0x20);
    EXPECT_EQ(longest.bytes()[kFeatureBufferSize - 1], 0);
    EXPECT_TRUE(FeatureReport::release(0).bytes().empty());
    EXPECT_EQ(bytesOf(FeatureReport::wheel(1, 2)), (std::vector<std::uint8_t>{7, 0x11}));
}

} // namespace
} // namespace virevur
