// The pickers' and the warning's logic, without a display: bands, groups, positions, which
// release assigns what, and when the warning comes first.
#include "ui/PickerControllers.h"
#include "ui/WarningController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace virevur;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{

// A main list from a 180 × 305 mask: bands 180 × 30, the list 301 pixels high.
const PickerGeometry kMain = pickerGeometry(180, 305, kMainPickerBands, kMainPickerBands);

struct RecordingPicker : MainPickerActions, SubPickerActions {
    std::vector<std::string> calls;
    int repaints = 0;
    void repaintMainPicker() override { ++repaints; }
    void repaintSubPicker() override { ++repaints; }
    void openSubPicker(int item) override { calls.push_back("open " + std::to_string(item)); }
    void closeSubPicker() override { calls.push_back("close"); }
    void chooseFunction(FunctionCode c) override { calls.push_back("choose " + std::to_string(c)); }
    void chooseSubFunction(FunctionCode c) override
    {
        calls.push_back("choose " + std::to_string(c));
    }
};

// y in the middle of band (1-based) of a list with 30-pixel items.
int middleOf(int band)
{
    return (band - 1) * 30 + 15;
}

TEST(PickerGeometryTest, MaskOf180By305)
{
    EXPECT_EQ(kMain.itemWidth, 180);
    EXPECT_EQ(kMain.itemHeight, 30);
    EXPECT_EQ(kMain.listHeight, 301);
}

struct ReleaseCase {
    const char* name;
    int x, y;
    std::vector<std::string> calls; // after the press and release
};

class MainPickerRelease : public ::testing::TestWithParam<ReleaseCase>
{
};

TEST_P(MainPickerRelease, AssignsOnlyItemsOneToSix)
{
    const ReleaseCase& c = GetParam();
    RecordingPicker actions;
    MainPickerController picker(kMain, actions);
    picker.pointerMoved(c.x, c.y);
    actions.calls.clear();
    picker.leftButtonPressed();
    picker.leftButtonReleased();
    EXPECT_EQ(actions.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, MainPickerRelease,
    ::testing::Values(
        ReleaseCase{"FirstPixelIsItem1", 0, 0, {"choose 1"}},
        ReleaseCase{"Item6", 90, middleOf(6), {"choose 6"}},
        ReleaseCase{"LastPixelOfItem6", 179, 179, {"choose 6"}},
        // A group item acts on hover: each refresh (press, release) shows a fresh group.
        ReleaseCase{"Item7", 90, middleOf(7), {"close", "open 7", "close", "open 7"}},
        ReleaseCase{"Item10", 90, 299, {"close", "open 10", "close", "open 10"}},
        // The last pixel row of the 301-pixel list is band 11, which holds no item.
        ReleaseCase{"Band11", 90, 300, {}}, ReleaseCase{"RightOfTheList", 180, middleOf(2), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainPickerTest, HoverChangesRefreshAndGroupsFollowThePointer)
{
    RecordingPicker actions;
    MainPickerController picker(kMain, actions);
    EXPECT_EQ(picker.menuHover(), 255);
    picker.pointerMoved(10, middleOf(2));
    picker.pointerMoved(11, middleOf(2) + 1); // same band: nothing
    picker.pointerMoved(10, middleOf(8));
    picker.pointerMoved(10, middleOf(9));
    picker.pointerMoved(10, middleOf(3));
    EXPECT_EQ(actions.repaints, 4);
    EXPECT_THAT(actions.calls, ElementsAre("open 8", "close", "open 9", "close"));
    EXPECT_FALSE(picker.subMenuOpen());
    // Bands 11 and 12 are tested too (outside the list they are reported as its own bands).
    picker.pointerMoved(10, 10 * 30 + 31);
    EXPECT_EQ(picker.menuHover(), 12);
    picker.pointerMoved(10, 12 * 30);
    EXPECT_EQ(picker.menuHover(), 255);
}

TEST(MainPickerTest, PressAndReleaseShowThePressedBand)
{
    RecordingPicker actions;
    MainPickerController picker(kMain, actions);
    picker.pointerMoved(10, middleOf(4));
    picker.leftButtonPressed();
    EXPECT_TRUE(picker.menuHeld());
    picker.pointerMoved(10, middleOf(5)); // dragged on to another item
    picker.leftButtonReleased();
    EXPECT_FALSE(picker.menuHeld());
    EXPECT_EQ(actions.repaints, 4);
    EXPECT_THAT(actions.calls, ElementsAre("choose 5"));
}

struct GroupCase {
    int mainItem;
    int macroCount;
    int itemCount;
    int firstCode;  // code of item 1
    int topInItems; // sub-picker top, in main item heights from the main picker's top
};

class SubPickerGroups : public ::testing::TestWithParam<GroupCase>
{
};

TEST_P(SubPickerGroups, CountCodesAndPlace)
{
    const GroupCase& c = GetParam();
    EXPECT_EQ(subPickerItemCount(c.mainItem, c.macroCount), c.itemCount);
    if (c.itemCount > 0) {
        EXPECT_EQ(subPickerCode(c.mainItem, 1), c.firstCode);
    }
    const PickerPoint at = subPickerPosition({400, 500}, kMain, c.mainItem, c.macroCount);
    EXPECT_EQ(at, (PickerPoint{400 + 180, 500 + c.topInItems * 30}));
    // With equal item heights the group ends level with the bottom of its item's band (the
    // group's outline row below its last item included).
    if (c.itemCount > 0) {
        const PickerGeometry sub = pickerGeometry(180, 361, kSubPickerBands, c.itemCount);
        EXPECT_EQ(at.y + sub.listHeight - 1, 500 + c.mainItem * 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, SubPickerGroups,
                         ::testing::Values(GroupCase{7, 0, 8, 11, -1}, GroupCase{8, 0, 6, 21, 2},
                                           GroupCase{9, 3, 3, 41, 6}, GroupCase{9, 12, 12, 41, -3},
                                           GroupCase{9, 0, 0, 41, 9}, GroupCase{10, 0, 10, 31, 0}));

TEST(SubPickerTest, NoGroupOutsideItemsSevenToTen)
{
    for (int item : {0, 1, 6, 11, 255})
        EXPECT_EQ(subPickerItemCount(item, 5), 0) << item;
}

TEST(SubPickerTest, ItemThreeOfGroupEightAssigns23)
{
    RecordingPicker actions;
    SubPickerController sub(pickerGeometry(180, 361, kSubPickerBands, 6), 8, 6, actions);
    sub.pointerMoved(50, middleOf(3));
    sub.leftButtonPressed();
    EXPECT_TRUE(sub.subMenuHeld());
    sub.leftButtonReleased();
    EXPECT_THAT(actions.calls, ElementsAre("choose 23"));
}

TEST(SubPickerTest, ReleaseOffTheItemsAssignsNothing)
{
    RecordingPicker actions;
    // Three macros: the bands below item 3 are not the group's, nor is the outline row.
    SubPickerController sub(pickerGeometry(180, 361, kSubPickerBands, 3), 9, 3, actions);
    for (const int y : {3 * 30, 3 * 30 + 15, 11 * 30}) {
        sub.pointerMoved(50, y);
        EXPECT_EQ(sub.subMenuHover(), 255);
        sub.leftButtonPressed();
        sub.leftButtonReleased();
    }
    EXPECT_THAT(actions.calls, IsEmpty());
    sub.pointerMoved(50, middleOf(3));
    sub.leftButtonReleased();
    EXPECT_THAT(actions.calls, ElementsAre("choose 43"));
}

TEST(SubPickerTest, EmptyMacroGroupHasNoArea)
{
    RecordingPicker actions;
    const PickerGeometry none = pickerGeometry(180, 361, kSubPickerBands, 0);
    EXPECT_EQ(none.listHeight, 0);
    SubPickerController sub(none, 9, 0, actions);
    sub.pointerMoved(50, 5);
    sub.leftButtonReleased();
    EXPECT_EQ(sub.subMenuHover(), 255);
    EXPECT_THAT(actions.calls, IsEmpty());
}

struct WarningCase {
    const char* name;
    std::array<FunctionCode, 7> buttons;
    int slot;
    bool warns;
};

class LeftButtonWarningRule : public ::testing::TestWithParam<WarningCase>
{
};

TEST_P(LeftButtonWarningRule, WarnsExactlyWhenNoOtherButtonHoldsTheLeftClick)
{
    const WarningCase& c = GetParam();
    ProfileSettings settings;
    for (int n = 1; n <= 7; ++n)
        settings.button(n) = c.buttons[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(needsLeftButtonWarning(settings, c.slot), c.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftButtonWarningRule,
    ::testing::Values(WarningCase{"OnlyLeftClickButton", {1, 3, 2, 17, 18, 5, 4}, 1, true},
                      WarningCase{"AnotherButtonKeepsIt", {1, 3, 2, 17, 18, 5, 4}, 4, false},
                      WarningCase{"TwoLeftClickButtons", {1, 1, 2, 17, 18, 5, 4}, 1, false},
                      WarningCase{"NoLeftClickAtAll", {2, 3, 4, 5, 6, 7, 8}, 3, true},
                      WarningCase{"NoLeftClickLastButton", {2, 3, 4, 5, 6, 7, 8}, 7, true},
                      WarningCase{"LastButtonOnlyLeftClick", {2, 3, 4, 5, 6, 7, 1}, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The warning -----------------------------------------------------------------------------

struct RecordingWarning : WarningActions {
    std::vector<int> results;
    int repaints = 0;
    void repaintWarning() override { ++repaints; }
    void endWarning(int result) override { results.push_back(result); }
};

std::array<SkinEntry, 3> warningEntries()
{
    // Confirm 10..59 × 80..99, cancel overlapping it at 50..109; the message above.
    return {SkinEntry{10, 80, 50, 20, "ok"}, SkinEntry{50, 80, 60, 20, "cancel"},
            SkinEntry{10, 10, 100, 40, "message"}};
}

TEST(WarningHoverTest, ConfirmAreaWinsWhereTheAreasOverlap)
{
    const auto entries = warningEntries();
    EXPECT_EQ(warningHoverAt(entries, 10, 80), kWarningConfirm);
    EXPECT_EQ(warningHoverAt(entries, 55, 90), kWarningConfirm); // the overlap
    EXPECT_EQ(warningHoverAt(entries, 60, 90), kWarningCancel);
    EXPECT_EQ(warningHoverAt(entries, 109, 99), kWarningCancel);
    EXPECT_EQ(warningHoverAt(entries, 110, 90), 255);
    EXPECT_EQ(warningHoverAt(entries, 50, 30), 255); // the message is no button
}

TEST(WarningControllerTest, ReleaseOutsideBothAreasKeepsTheDialogOpen)
{
    const auto entries = warningEntries();
    int hover = 0;
    RecordingWarning actions;
    WarningController warning(entries, hover, actions);
    warning.leftButtonReleased(); // hover 0: never moved yet
    warning.pointerMoved(5, 5);
    warning.leftButtonReleased();
    EXPECT_TRUE(actions.results.empty());
    EXPECT_EQ(hover, 255);
    warning.pointerMoved(60, 90);
    warning.leftButtonReleased();
    warning.pointerMoved(20, 90);
    warning.leftButtonReleased();
    EXPECT_THAT(actions.results, ElementsAre(kWarningCancel, kWarningConfirm));
    EXPECT_EQ(actions.repaints, 3);
}

TEST(WarningControllerTest, HoverSurvivesBetweenOpeningsUntilThePointerMoves)
{
    const auto entries = warningEntries();
    int hover = 0;
    {
        RecordingWarning actions;
        WarningController first(entries, hover, actions);
        first.pointerMoved(70, 90);
    }
    RecordingWarning actions;
    WarningController second(entries, hover, actions);
    EXPECT_EQ(second.hover(), kWarningCancel);
    second.pointerMoved(71, 91); // still the cancel area: no repaint
    EXPECT_EQ(actions.repaints, 0);
}

TEST(WarningControllerTest, KeysConfirmAndCancel)
{
    const auto entries = warningEntries();
    int hover = 255;
    RecordingWarning actions;
    WarningController warning(entries, hover, actions);
    warning.confirmKey();
    warning.cancel();
    EXPECT_THAT(actions.results, ElementsAre(kWarningConfirm, kWarningCancel));
}

} // namespace
