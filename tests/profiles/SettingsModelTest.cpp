#include "profiles/SettingsModel.h"

#include "ProfileFixtures.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using test::factoryProfile;
using test::withButtons;
using test::withLevels;

using Buttons = std::array<FunctionCode, 7>;

struct ButtonCase {
    const char* name;
    Buttons before;
    int n;
    FunctionCode code;
    Buttons after;
};

void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeftClickRuleTest : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P(LeftClickRuleTest, KeepsALeftClick)
{
    const ButtonCase& c = GetParam();
    SettingsModel model;
    model.workingSettings = withButtons(factoryProfile(), c.before);
    model.setButtonFunction(c.n, c.code);
    EXPECT_EQ(model.workingSettings, withButtons(factoryProfile(), c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftClickRuleTest,
    ::testing::Values(
        ButtonCase{
            "OtherButtonKeepsLeftClick", {1, 3, 2, 17, 18, 5, 4}, 4, 31, {1, 3, 2, 31, 18, 5, 4}},
        ButtonCase{
            "OnlyLeftClickMovesToNextButton", {2, 3, 1, 4, 5, 6, 7}, 3, 9, {2, 3, 9, 1, 5, 6, 7}},
        ButtonCase{
            "FirstButtonHandsOverToSecond", {1, 3, 2, 17, 18, 5, 4}, 1, 5, {5, 1, 2, 17, 18, 5, 4}},
        ButtonCase{
            "LastButtonAssignmentUndone", {2, 3, 4, 5, 6, 7, 1}, 7, 9, {2, 3, 4, 5, 6, 7, 1}},
        ButtonCase{
            "SecondLeftClickAllowed", {1, 3, 2, 17, 18, 5, 4}, 2, 1, {1, 1, 2, 17, 18, 5, 4}},
        ButtonCase{
            "OneOfTwoLeftClicksMayGo", {1, 1, 2, 17, 18, 5, 4}, 1, 8, {8, 1, 2, 17, 18, 5, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeftClickRuleTest, ChoosingTheLeftClickNeverChangesAnotherButton)
{
    // With the left click elsewhere, on the same button, or nowhere at all.
    const Buttons starts[] = {
        {1, 3, 2, 17, 18, 5, 4}, {2, 3, 4, 5, 6, 7, 1}, {2, 3, 4, 5, 6, 7, 8}};
    for (const Buttons& start : starts) {
        for (int n = 1; n <= 7; ++n) {
            SettingsModel model;
            model.workingSettings = withButtons(factoryProfile(), start);
            model.setButtonFunction(n, 1);
            Buttons expected = start;
            expected[static_cast<std::size_t>(n - 1)] = 1;
            EXPECT_EQ(model.workingSettings, withButtons(factoryProfile(), expected)) << "K" << n;
        }
    }
}

TEST(LeftClickRuleTest, IgnoresButtonsOutOfRange)
{
    SettingsModel model;
    model.workingSettings = factoryProfile();
    model.setButtonFunction(0, 5);
    model.setButtonFunction(8, 5);
    EXPECT_EQ(model.workingSettings, factoryProfile());
}

using Levels = std::array<int, 4>;

enum class Op { Toggle, Select, StepDown, StepUp, Cycle, StepRole0, StepRole5 };

struct LevelCase {
    const char* name;
    Levels enabledBefore;
    int levelBefore;
    Op op;
    int j; // level for Toggle and Select
    Levels enabledAfter;
    int levelAfter;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class DpiLevelRulesTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(DpiLevelRulesTest, Apply)
{
    const LevelCase& c = GetParam();
    SettingsModel model;
    model.workingSettings = withLevels(factoryProfile(), c.enabledBefore, c.levelBefore);
    switch (c.op) {
    case Op::Toggle:
        model.toggleDpiLevelEnabled(c.j);
        break;
    case Op::Select:
        model.selectDpiLevel(c.j);
        break;
    case Op::StepDown:
        model.stepDpiLevel(-1);
        break;
    case Op::StepUp:
        model.stepDpiLevel(1);
        break;
    case Op::Cycle:
        model.stepDpiLevel(2);
        break;
    case Op::StepRole0:
        model.stepDpiLevel(0);
        break;
    case Op::StepRole5:
        model.stepDpiLevel(5);
        break;
    }
    EXPECT_EQ(model.workingSettings, withLevels(factoryProfile(), c.enabledAfter, c.levelAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DpiLevelRulesTest,
    ::testing::Values(
        LevelCase{"ToggleEnablesDisabledLevel", {1, 0, 0, 0}, 0, Op::Toggle, 2, {1, 0, 1, 0}, 0},
        LevelCase{"ToggleDisablesOtherLevel", {1, 1, 1, 1}, 0, Op::Toggle, 3, {1, 1, 1, 0}, 0},
        LevelCase{"ToggleCurrentMovesOnWrapping", {1, 1, 0, 0}, 1, Op::Toggle, 1, {1, 0, 0, 0}, 0},
        LevelCase{"ToggleCurrentMovesToNext", {1, 1, 1, 1}, 1, Op::Toggle, 1, {1, 0, 1, 1}, 2},
        LevelCase{"ToggleLastEnabledKeepsIt", {0, 1, 0, 0}, 1, Op::Toggle, 1, {0, 1, 0, 0}, 1},
        LevelCase{"ToggleOutOfRangeIgnored", {1, 1, 1, 1}, 0, Op::Toggle, 4, {1, 1, 1, 1}, 0},
        LevelCase{"SelectEnabled", {1, 0, 1, 0}, 0, Op::Select, 2, {1, 0, 1, 0}, 2},
        LevelCase{"SelectDisabledDoesNothing", {1, 0, 1, 0}, 0, Op::Select, 1, {1, 0, 1, 0}, 0},
        LevelCase{"SelectOutOfRangeIgnored", {1, 1, 1, 1}, 0, Op::Select, -1, {1, 1, 1, 1}, 0},
        LevelCase{"UpSkipsDisabled", {1, 0, 1, 0}, 0, Op::StepUp, 0, {1, 0, 1, 0}, 2},
        LevelCase{"UpAtTopStays", {1, 1, 1, 1}, 3, Op::StepUp, 0, {1, 1, 1, 1}, 3},
        LevelCase{"UpWithNothingAboveStays", {1, 1, 0, 0}, 1, Op::StepUp, 0, {1, 1, 0, 0}, 1},
        LevelCase{"DownSkipsDisabled", {1, 0, 0, 1}, 3, Op::StepDown, 0, {1, 0, 0, 1}, 0},
        LevelCase{"DownAtBottomStays", {1, 1, 1, 1}, 0, Op::StepDown, 0, {1, 1, 1, 1}, 0},
        LevelCase{"CycleWraps", {1, 1, 1, 1}, 3, Op::Cycle, 0, {1, 1, 1, 1}, 0},
        LevelCase{"CycleSkipsDisabled", {1, 0, 1, 0}, 0, Op::Cycle, 0, {1, 0, 1, 0}, 2},
        LevelCase{"CycleOnlyCurrentStays", {0, 0, 1, 0}, 2, Op::Cycle, 0, {0, 0, 1, 0}, 2},
        LevelCase{"CycleNoneEnabledStays", {0, 0, 0, 0}, 1, Op::Cycle, 0, {0, 0, 0, 0}, 1},
        LevelCase{"OtherRoleCycles", {1, 1, 0, 0}, 1, Op::StepRole5, 0, {1, 1, 0, 0}, 0},
        LevelCase{"RoleZeroDoesNothing", {1, 1, 1, 1}, 1, Op::StepRole0, 0, {1, 1, 1, 1}, 1},
        LevelCase{"CycleFromBadLevelStartsAtZero", {0, 1, 0, 0}, 9, Op::Cycle, 0, {0, 1, 0, 0}, 1},
        LevelCase{
            "DownFromBadLevelSearchesAll", {0, 0, 1, 0}, 9, Op::StepDown, 0, {0, 0, 1, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsModelTest, SetDpiStepMovesChoiceButNotAppliedDpi)
{
    SettingsModel model;
    model.setFactoryProfile();
    model.setDpiStep(2, 4);
    EXPECT_EQ(model.workingSettings.DPI_SET3, 4);
    EXPECT_EQ(model.companions.dpiChoice[2], 59);
    EXPECT_EQ(model.companions.appliedDpi[2], 4); // factory step of level 3 is 4 as well
    model.setDpiStep(0, 0);
    EXPECT_EQ(model.workingSettings.DPI_SET1, 0);
    EXPECT_EQ(model.companions.dpiChoice[0], 45);
    EXPECT_EQ(model.companions.appliedDpi[0], 1);
}

TEST(SettingsModelTest, FactoryProfileSetsEverythingButAppliedLed)
{
    SettingsModel model;
    model.workingSettings = withButtons(ProfileSettings{}, {9, 9, 9, 9, 9, 9, 9});
    model.workingSettings.WHEEL_STATUS = 1;
    model.workingSettings.LED_STATUS = 3;
    model.companions.appliedLed = 2;
    model.setFactoryProfile();
    EXPECT_EQ(model.workingSettings, factoryProfile());
    EXPECT_EQ(model.companions.appliedDpi, (std::array<std::uint8_t, 4>{1, 2, 4, 0}));
    EXPECT_EQ(model.companions.dpiChoice, (std::array<std::int32_t, 4>{46, 52, 59, 60}));
    EXPECT_EQ(model.companions.appliedLed, 2);
}

TEST(SettingsModelTest, WheelAndLed)
{
    SettingsModel model;
    model.setWheelStatus(1);
    model.setLedStatus(3);
    EXPECT_EQ(model.workingSettings.WHEEL_STATUS, 1);
    EXPECT_EQ(model.workingSettings.LED_STATUS, 3);
    EXPECT_EQ(model.companions.appliedLed, 0);
}

TEST(ProfileSettingsTest, DpiForStep)
{
    const int expected[] = {3200, 1200, 1600, 2000, 2400};
    for (int step = 0; step <= 4; ++step)
        EXPECT_EQ(dpiForStep(step), expected[step]);
    EXPECT_EQ(dpiForStep(5), 1200);
    EXPECT_EQ(dpiForStep(-1), 1200);
    EXPECT_EQ(dpiForStep(44), 1200);
}

TEST(ProfileSettingsTest, AccessorsNameTheFields)
{
    ProfileSettings p;
    p.button(4) = 31;
    p.dpiStep(3) = 2;
    p.dpiEnabled(1) = 1;
    EXPECT_EQ(p.K4, 31);
    EXPECT_EQ(p.DPI_SET4, 2);
    EXPECT_EQ(p.DPI_SET_EN2, 1);
    EXPECT_THROW(p.button(0), std::out_of_range);
    EXPECT_THROW(p.dpiStep(4), std::out_of_range);
}

struct RepairCase {
    const char* name;
    ProfileSettings in;
    ProfileSettings out;
};

void PrintTo(const RepairCase& c, std::ostream* os)
{
    *os << c.name;
}

ProfileSettings modified(ProfileSettings p, void (*change)(ProfileSettings&))
{
    change(p);
    return p;
}

class RepairTest : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(RepairTest, Repairs)
{
    EXPECT_EQ(repairedProfile(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairTest,
    ::testing::Values(
        RepairCase{"ValidProfileUnchanged", factoryProfile(), factoryProfile()},
        RepairCase{
            "ValidUnusualProfileUnchanged",
            withLevels(withButtons(factoryProfile(), {0, -1, 55, 1, 99, 40, 6}), {0, 0, 1, 0}, 2),
            withLevels(withButtons(factoryProfile(), {0, -1, 55, 1, 99, 40, 6}), {0, 0, 1, 0}, 2)},
        RepairCase{"StepOutOfRangeBecomes1200",
                   modified(factoryProfile(), [](ProfileSettings& p) { p.DPI_SET2 = 44; }),
                   modified(factoryProfile(), [](ProfileSettings& p) { p.DPI_SET2 = 1; })},
        RepairCase{"LedOutOfRange",
                   modified(factoryProfile(), [](ProfileSettings& p) { p.LED_STATUS = 4; }),
                   factoryProfile()},
        RepairCase{"WheelOutOfRange",
                   modified(factoryProfile(), [](ProfileSettings& p) { p.WHEEL_STATUS = -1; }),
                   factoryProfile()},
        RepairCase{"NoLevelEnabledEnablesCurrent", withLevels(factoryProfile(), {0, 0, 0, 0}, 2),
                   withLevels(factoryProfile(), {0, 0, 1, 0}, 2)},
        RepairCase{"NoLevelAndBadIndexEnablesFirst", withLevels(factoryProfile(), {0, 0, 0, 0}, 7),
                   withLevels(factoryProfile(), {1, 0, 0, 0}, 0)},
        RepairCase{"IndexOutOfRangeTakesFirstEnabled",
                   withLevels(factoryProfile(), {0, 1, 1, 0}, -3),
                   withLevels(factoryProfile(), {0, 1, 1, 0}, 1)},
        RepairCase{"IndexOnDisabledLevelTakesFirstEnabled",
                   withLevels(factoryProfile(), {0, 0, 1, 1}, 0),
                   withLevels(factoryProfile(), {0, 0, 1, 1}, 2)},
        RepairCase{"NoLeftClickGoesToK1", withButtons(factoryProfile(), {3, 2, 2, 0, 0, 0, 0}),
                   withButtons(factoryProfile(), {1, 2, 2, 0, 0, 0, 0})},
        RepairCase{"AllZeroProfile", ProfileSettings{},
                   modified(ProfileSettings{},
                            [](ProfileSettings& p) {
                                p.K1 = 1;
                                p.DPI_SET_EN1 = 1;
                            })}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace virevur
