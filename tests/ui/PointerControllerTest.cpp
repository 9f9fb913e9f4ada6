#include "ui/PointerController.h"
#include "TinySkin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace virevur;
using namespace virevur::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{

// Records every action by name; repaints are kept apart so tables read as what happened.
struct RecordingActions : PointerActions {
    std::vector<std::string> calls;
    int windowRepaints = 0;
    int regionRepaints = 0;

    void add(std::string call) { calls.push_back(std::move(call)); }
    static std::string n(int v) { return std::to_string(v); }

    // The number of actions recorded when each edit ending came.
    std::vector<std::size_t> editEndings;
    void endPageEdit() override { editEndings.push_back(calls.size()); }

    void repaintWindow() override { ++windowRepaints; }
    void repaintPaintRegion() override { ++regionRepaints; }
    void saveProfile() override { add("saveProfile"); }
    void importProfile() override { add("importProfile"); }
    void exportProfile() override { add("exportProfile"); }
    void openFunctionPicker(int e) override { add("openFunctionPicker " + n(e)); }
    void closeFunctionPicker() override { add("closeFunctionPicker"); }
    void toggleDpiLevelEnabled(int j) override { add("toggleDpiLevelEnabled " + n(j)); }
    void selectDpiLevel(int j) override { add("selectDpiLevel " + n(j)); }
    void setDpiStep(int j, int s) override { add("setDpiStep " + n(j) + " " + n(s)); }
    void setWheelStatus(int v) override { add("setWheelStatus " + n(v)); }
    void setLedStatus(int v) override { add("setLedStatus " + n(v)); }
    void dragWindow(int x, int y) override { add("drag " + n(x) + "," + n(y)); }
    void importMacros() override { add("importMacros"); }
    void exportMacros() override { add("exportMacros"); }
    void addMacro() override { add("addMacro"); }
    void deleteMacro() override { add("deleteMacro"); }
    void toggleRecording() override { add("toggleRecording"); }
    void storeRepeatCount() override { add("storeRepeatCount"); }
    void toggleRepeatMode() override { add("toggleRepeatMode"); }
    void createAdvancedControls() override { add("createAdvancedControls"); }
    void destroyAdvancedControls() override { add("destroyAdvancedControls"); }
    void fillMacroList() override { add("fillMacroList"); }
    void hideDroppingEdits() override { add("hideDroppingEdits"); }
    void applySettings() override { add("applySettings"); }
    void showProfile(int p) override { add("showProfile " + n(p)); }
    void minimiseWindow() override { add("minimiseWindow"); }
    void hideToTray() override { add("hideToTray"); }
    void restoreDefaults() override { add("restoreDefaults"); }
    void startBlinkThread() override { add("startBlinkThread"); }
    void startIndicatorThread() override { add("startIndicatorThread"); }
};

QPoint centreOf(const SkinEntry& e)
{
    return {e.x + e.width / 2, e.y + e.height / 2};
}

class PointerTest : public ::testing::Test
{
protected:
    PointerTest() { flags.blinkRunning = true; }

    void onPage(UiPage page) { flags.currentPage = page; }
    void moveTo(QPoint p) { controller.pointerMoved(p.x(), p.y()); }
    void clickMain(int entry)
    {
        const QPoint p = centreOf(layout.mainEntries[static_cast<std::size_t>(entry)]);
        moveTo(p);
        controller.leftButtonPressed(p.x(), p.y());
    }

    SkinLayout layout = tinyLayout();
    RuntimeFlags flags;
    RecordingActions actions;
    PointerController controller{layout, flags, actions};
};

TEST(HitTestEntries, HalfOpenLowerIndexWins)
{
    std::array<SkinEntry, 4> entries{};
    entries[0] = {10, 10, 5, 5, ""};
    entries[1] = {12, 12, 10, 10, ""}; // overlaps entry 0
    entries[2] = {0, 0, 0, 30, ""};    // no width: never hit
    entries[3] = {-20, -20, 10, 10, ""};
    const struct {
        int x, y, last, expected;
    } cases[] = {
        {10, 10, 3, 0},     {14, 14, 3, 0},   {15, 10, 3, 255},  {10, 15, 3, 255},
        {9, 10, 3, 255},    {13, 13, 3, 0},   {16, 16, 3, 1},    {21, 21, 3, 1},
        {22, 21, 3, 255},   {0, 5, 3, 255},   {-20, -20, 3, 3},  {-11, -11, 3, 3},
        {-10, -10, 3, 255}, {16, 16, 0, 255}, {10, 10, -1, 255}, {16, 16, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitTestEntries(c.x, c.y, entries, c.last), c.expected)
            << c.x << "," << c.y << " last " << c.last;
}

TEST_F(PointerTest, HoverChangesRepaintOnceEach)
{
    moveTo(centreOf(layout.mainEntries[21]));
    EXPECT_EQ(controller.mainHover(), 21);
    EXPECT_EQ(controller.colorHover(), 1) << "colour list is tested on the main page too";
    EXPECT_EQ(actions.windowRepaints, 2);
    moveTo(centreOf(layout.mainEntries[21]) + QPoint(1, 1));
    EXPECT_EQ(actions.windowRepaints, 2) << "same entries: no repaint";

    onPage(UiPage::Advanced);
    moveTo(centreOf(layout.mainEntries[40])); // advanced entry 0; main 40 is not live here
    EXPECT_EQ(controller.mainHover(), 255);
    EXPECT_EQ(controller.advancedHover(), 0);
    EXPECT_EQ(actions.regionRepaints, 3) << "main, colour and advanced hovers all changed";
    EXPECT_EQ(actions.windowRepaints, 2);
}

TEST_F(PointerTest, OnlySharedEntriesAreLiveOffTheMainPage)
{
    onPage(UiPage::Color);
    moveTo(centreOf(layout.mainEntries[45]));
    EXPECT_EQ(controller.mainHover(), 255);
    moveTo(centreOf(layout.mainEntries[16]));
    EXPECT_EQ(controller.mainHover(), 16);
}

struct PressCase {
    UiPage page;
    int mainEntry;
    std::vector<std::string> calls;
};

class PressActions : public PointerTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(PressActions, PressOnEntry)
{
    const PressCase& c = GetParam();
    onPage(c.page);
    clickMain(c.mainEntry);
    EXPECT_THAT(actions.calls, ElementsAreArray(c.calls)) << "entry " << c.mainEntry;
    EXPECT_TRUE(controller.pointerDown());
}

INSTANTIATE_TEST_SUITE_P(MainPage, PressActions,
                         ::testing::Values(PressCase{UiPage::Main, 0, {"saveProfile"}},
                                           PressCase{UiPage::Main, 3, {}}, // apply acts on release
                                           PressCase{UiPage::Main, 14, {"importProfile"}},
                                           PressCase{UiPage::Main, 15, {"exportProfile"}},
                                           PressCase{UiPage::Main, 17, {"openFunctionPicker 17"}},
                                           PressCase{UiPage::Main, 23, {"openFunctionPicker 23"}},
                                           PressCase{UiPage::Main, 27, {"toggleDpiLevelEnabled 0"}},
                                           PressCase{UiPage::Main, 30, {"toggleDpiLevelEnabled 3"}},
                                           PressCase{UiPage::Main, 32, {"setWheelStatus 0"}},
                                           PressCase{UiPage::Main, 33, {"setWheelStatus 1"}},
                                           PressCase{UiPage::Main, 41, {"selectDpiLevel 0"}},
                                           PressCase{UiPage::Main, 44, {"selectDpiLevel 3"}},
                                           PressCase{UiPage::Main, 45, {"setDpiStep 0 0"}},
                                           PressCase{UiPage::Main, 53, {"setDpiStep 1 3"}},
                                           PressCase{UiPage::Main, 64, {"setDpiStep 3 4"}},
                                           PressCase{UiPage::Main, 24, {}},
                                           PressCase{UiPage::Main, 31, {}}));

// Colour entries lie in cells 20..31, advanced entries in cells 40..53 of the tiny skin.
INSTANTIATE_TEST_SUITE_P(
    OtherPages, PressActions,
    ::testing::Values(PressCase{UiPage::Color, 20, {"setLedStatus 0"}},
                      PressCase{UiPage::Color, 23, {"setLedStatus 3"}},
                      PressCase{UiPage::Color, 0, {}}, // save is a main-page press only
                      PressCase{UiPage::Advanced, 40, {"importMacros"}},
                      PressCase{UiPage::Advanced, 41, {"exportMacros"}},
                      PressCase{UiPage::Advanced, 42, {"addMacro"}},
                      PressCase{UiPage::Advanced, 43, {"deleteMacro"}},
                      PressCase{UiPage::Advanced, 44, {"toggleRecording"}},
                      PressCase{UiPage::Advanced, 45, {"storeRepeatCount"}},
                      PressCase{UiPage::Advanced, 46, {"toggleRepeatMode"}}));

struct TransitionCase {
    UiPage from;
    int mainEntry;
    UiPage to;
    std::vector<std::string> calls;
};

class PageTransitions : public PointerTest, public ::testing::WithParamInterface<TransitionCase>
{
};

TEST_P(PageTransitions, TabPress)
{
    const TransitionCase& c = GetParam();
    flags.blinkRunning = false;
    onPage(c.from);
    clickMain(c.mainEntry);
    EXPECT_EQ(flags.currentPage.load(), c.to);
    EXPECT_THAT(actions.calls, ElementsAreArray(c.calls));
}

INSTANTIATE_TEST_SUITE_P(
    AllSix, PageTransitions,
    ::testing::Values(
        TransitionCase{
            UiPage::Main, 10, UiPage::Advanced, {"createAdvancedControls", "fillMacroList"}},
        TransitionCase{UiPage::Main, 11, UiPage::Color, {"startIndicatorThread"}},
        TransitionCase{
            UiPage::Advanced, 9, UiPage::Main, {"startBlinkThread", "destroyAdvancedControls"}},
        TransitionCase{UiPage::Advanced,
                       11,
                       UiPage::Color,
                       {"startIndicatorThread", "destroyAdvancedControls"}},
        TransitionCase{UiPage::Color, 9, UiPage::Main, {"startBlinkThread"}},
        TransitionCase{
            UiPage::Color, 10, UiPage::Advanced, {"createAdvancedControls", "fillMacroList"}},
        // Tabs of the page shown and tabs pressed on the wrong page do nothing.
        TransitionCase{UiPage::Main, 9, UiPage::Main, {}},
        TransitionCase{UiPage::Color, 11, UiPage::Color, {}},
        TransitionCase{UiPage::Advanced, 10, UiPage::Advanced, {}}));

TEST_F(PointerTest, ThreadsStartOnlyWhenNotAlready)
{
    flags.blinkRunning = true;
    flags.indicatorRunning = true;
    clickMain(11);
    onPage(UiPage::Color);
    clickMain(9);
    EXPECT_THAT(actions.calls, IsEmpty());

    flags.blinkRunning = false;
    flags.indicatorRunning = false;
    clickMain(11);
    clickMain(9);
    EXPECT_THAT(actions.calls, ElementsAre("startIndicatorThread", "startBlinkThread"));
    EXPECT_TRUE(flags.blinkRunning && flags.indicatorRunning);
}

struct ReleaseCase {
    int mainEntry;
    std::vector<std::string> calls;
    bool hoverCleared;
};

class ReleaseActions : public PointerTest, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(ReleaseActions, ReleaseOverEntry)
{
    const ReleaseCase& c = GetParam();
    for (UiPage page : {UiPage::Main, UiPage::Color, UiPage::Advanced}) {
        actions.calls.clear();
        onPage(page);
        moveTo(centreOf(layout.mainEntries[static_cast<std::size_t>(c.mainEntry)]));
        controller.leftButtonReleased();
        EXPECT_THAT(actions.calls, ElementsAreArray(c.calls)) << "page " << int(page);
        EXPECT_FALSE(controller.pointerDown());
        EXPECT_EQ(controller.mainHover() == 255, c.hoverCleared);
    }
}

INSTANTIATE_TEST_SUITE_P(SharedEntries, ReleaseActions,
                         ::testing::Values(ReleaseCase{2, {"hideDroppingEdits"}, true},
                                           ReleaseCase{3, {"applySettings"}, false},
                                           ReleaseCase{4, {"showProfile 1"}, false},
                                           ReleaseCase{8, {"showProfile 5"}, false},
                                           ReleaseCase{12, {"minimiseWindow"}, true},
                                           ReleaseCase{13, {"hideToTray"}, true},
                                           ReleaseCase{16, {"restoreDefaults"}, false},
                                           ReleaseCase{0, {}, false}, ReleaseCase{9, {}, false}));

TEST_F(PointerTest, ReleaseOverAnotherEntryActsOnThatOne)
{
    clickMain(0);
    moveTo(centreOf(layout.mainEntries[3]));
    controller.leftButtonReleased();
    EXPECT_THAT(actions.calls, ElementsAre("saveProfile", "applySettings"));
}

TEST_F(PointerTest, PressDrawsPressedOnlyOverAnEntry)
{
    clickMain(24);
    EXPECT_TRUE(controller.pointerDown());
    controller.leftButtonReleased();
    moveTo({5, kMaskSize.height() + 5});
    controller.leftButtonPressed(5, kMaskSize.height() + 5);
    EXPECT_FALSE(controller.pointerDown());
}

TEST_F(PointerTest, DragFromEmptySpace)
{
    // Main page: empty space drags even over another page's entry.
    layout.mainEntries[40] = {};
    const QPoint overAdvancedEntry = centreOf(layout.advancedEntries[0]);
    moveTo(overAdvancedEntry);
    ASSERT_EQ(controller.advancedHover(), 0);
    controller.leftButtonPressed(overAdvancedEntry.x(), overAdvancedEntry.y());

    // Colour page: needs no colour entry and no shared entry under the pointer.
    onPage(UiPage::Color);
    moveTo(overAdvancedEntry);
    controller.leftButtonPressed(overAdvancedEntry.x(), overAdvancedEntry.y());
    moveTo(centreOf(layout.colorEntries[5]));
    controller.leftButtonPressed(1, 1); // colour entry 5 is text only: it drags

    // Advanced page: over nothing at all.
    onPage(UiPage::Advanced);
    moveTo({7, kMaskSize.height() + 3});
    controller.leftButtonPressed(7, kMaskSize.height() + 3);

    const std::string expectedDrag = "drag " + std::to_string(overAdvancedEntry.x()) + "," +
                                     std::to_string(overAdvancedEntry.y());
    EXPECT_THAT(actions.calls, ElementsAre(expectedDrag, expectedDrag, "drag 1,1",
                                           "drag 7," + std::to_string(kMaskSize.height() + 3)));
}

TEST_F(PointerTest, PressTakenOverEndsThePressedLookWithoutActions)
{
    // A press on empty main-page space over a colour entry: pressed look, then a window move.
    layout.mainEntries[20] = {};
    clickMain(21); // hover something first so the next move changes it
    actions.calls.clear();
    const QPoint overColorEntry = centreOf(layout.colorEntries[0]);
    moveTo(overColorEntry);
    controller.leftButtonPressed(overColorEntry.x(), overColorEntry.y());
    ASSERT_TRUE(controller.pointerDown());
    const int repaints = actions.windowRepaints;
    controller.pressTakenOver();
    EXPECT_FALSE(controller.pointerDown());
    EXPECT_EQ(actions.windowRepaints, repaints + 1);
    controller.pressTakenOver();
    EXPECT_EQ(actions.windowRepaints, repaints + 1) << "nothing pressed: nothing to repaint";
    EXPECT_THAT(actions.calls, ElementsAre("drag " + std::to_string(overColorEntry.x()) + "," +
                                           std::to_string(overColorEntry.y())));
}

// An edit in progress on the advanced page's controls ends before any command of the page or the
// window runs: the page's buttons and tabs on the press, the window's entries on the release.
TEST_F(PointerTest, EveryCommandOnTheAdvancedPageComesAfterTheEditEnds)
{
    struct Entry {
        bool advanced;
        int index;
    };
    for (const Entry entry : {Entry{true, 0}, Entry{true, 1}, Entry{true, 2}, Entry{true, 3},
                              Entry{true, 4}, Entry{true, 5}, Entry{true, 6}, Entry{false, 2},
                              Entry{false, 3}, Entry{false, 5}, Entry{false, 9}, Entry{false, 11},
                              Entry{false, 12}, Entry{false, 13}, Entry{false, 16}}) {
        onPage(UiPage::Advanced);
        actions.calls.clear();
        actions.editEndings.clear();
        const auto index = static_cast<std::size_t>(entry.index);
        const QPoint p =
            centreOf(entry.advanced ? layout.advancedEntries[index] : layout.mainEntries[index]);
        moveTo(p);
        controller.leftButtonPressed(p.x(), p.y());
        controller.leftButtonReleased();
        const std::string name =
            (entry.advanced ? "advanced " : "main ") + std::to_string(entry.index);
        ASSERT_FALSE(actions.calls.empty()) << name;
        ASSERT_FALSE(actions.editEndings.empty()) << name;
        EXPECT_EQ(actions.editEndings.front(), 0u) << name << ": " << actions.calls.front();
    }
}

TEST_F(PointerTest, MainPagePressClosesAnOpenPickerFirst)
{
    controller.setPickerOpen(true);
    clickMain(18);
    EXPECT_THAT(actions.calls, ElementsAre("closeFunctionPicker", "openFunctionPicker 18"));
    EXPECT_FALSE(controller.pickerOpen());
}

} // namespace
