// The macro editor's logic on plain controls: what the lists and fields show, the page buttons,
// the context menu's commands and the in-place delay edit.
#include "macros/MacroFile.h"
#include "tests/macros/EditorOnPage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace virevur::test
{
namespace
{

constexpr std::uint8_t kA = 65;

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}
constexpr std::uint8_t kLeft = 240, kRight = 241, kMiddle = 242;

using Events = std::vector<MacroEvent>;

class MacroEditorTest : public ::testing::Test, public EditorOnPage
{
public: // the tables of cases below reach into the fixture
    // A macro with the given events and repeat settings, made current.
    int addMacro(std::u16string name, const Events& events, std::uint8_t mode = 0,
                 std::uint16_t count = 1)
    {
        const int slot = table.addMacro(name).index;
        MacroRecord record = table.record(slot);
        record.eventCount = static_cast<std::uint8_t>(events.size());
        for (std::size_t k = 0; k < events.size(); ++k)
            record.setEvent(k, events[k]);
        record.repeatMode = mode;
        record.setRepeatCount(count);
        table.setRecord(slot, record);
        return slot;
    }

    Events eventsOf(int slot) const
    {
        Events events;
        for (int k = 0; k < table.record(slot).eventCount; ++k)
            events.push_back(table.record(slot).event(static_cast<std::size_t>(k)));
        return events;
    }

    // A right-button release over the middle of a visible line of the event list; the menu is
    // taken to close at once. Returns whether it opened.
    bool rightClickLine(int visibleLine)
    {
        const ScreenRect area = page.eventList.area;
        const int y = area.top + visibleLine * page.eventList.height + page.eventList.height / 2;
        return rightClickAt(area.left + 10, y);
    }
    bool rightClickAt(int x, int y)
    {
        const bool opened = editor.prepareEventMenu(x, y);
        editor.eventMenuClosed();
        return opened;
    }
};

// Press A with 120 ms after it, release A with 30 ms after it.
const Events kPressReleaseA{{kA, 1, 120}, {kA, 2, 30}};

TEST_F(MacroEditorTest, AMacroShowsEventLinesWithTheDelaysBetweenThem)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    EXPECT_EQ(page.macroList.lines, std::vector<std::string>{"Jump"});
    EXPECT_EQ(page.nameField.text(), "Jump");
    // The last event's delay is not shown.
    EXPECT_EQ(page.eventList.lines, (std::vector<std::string>{"[↓]A", "    120ms", "[↑]A"}));
    EXPECT_EQ(editor.pressCount(), 1);
    EXPECT_EQ(editor.releaseCount(), 1);
    EXPECT_EQ(page.repeatField.text(), "1");
    EXPECT_FALSE(page.repeatField.isEnabled());
}

TEST_F(MacroEditorTest, RebuildingSelectsSelectedLineAndKeepsTheRepeatFieldOfAnEmptyMacro)
{
    addMacro(u"Jump", kPressReleaseA, 1, 7);
    const int empty = addMacro(u"Empty", {});
    editor.setSelectedLine(1);
    editor.showMacroEvents(0);
    EXPECT_EQ(page.eventList.selected, 1);
    EXPECT_EQ(page.repeatField.text(), "7");
    EXPECT_TRUE(page.repeatField.isEnabled());
    editor.showMacroEvents(empty);
    EXPECT_TRUE(page.eventList.lines.empty());
    EXPECT_EQ(page.repeatField.text(), "7");
    EXPECT_EQ(editor.pressCount(), 0);
}

TEST_F(MacroEditorTest, StartUpSelectsTheCurrentMacrosLastEventLine)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.initialiseSelectedLine();
    EXPECT_EQ(editor.selectedLine(), 2);
    addMacro(u"Empty", {});
    editor.initialiseSelectedLine();
    EXPECT_EQ(editor.selectedLine(), 0);
}

// Modify delay on the line of the 120 ms delay, the in-place editor ending with the text typed,
// kept (Enter, a focus loss) or discarded (Escape).
struct DelayEdit {
    const char* typed;
    bool keep;
    std::uint16_t stored;
    const char* shown;
};

class DelayEditTest : public MacroEditorTest, public ::testing::WithParamInterface<DelayEdit>
{
};

TEST_P(DelayEditTest, StoresTheTypedDelayAndShowsIt)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(1));
    editor.runCommand(kModifyDelayCommand);
    EXPECT_EQ(page.eventList.characters, std::vector<int>{1});

    ASSERT_TRUE(page.eventList.editing());
    EXPECT_TRUE(editor.delayEditOpen());
    page.eventList.typed = GetParam().typed;
    page.eventList.endEdit(GetParam().keep);
    EXPECT_FALSE(editor.delayEditOpen());
    EXPECT_EQ(table.record(0).delay(0), GetParam().stored);
    EXPECT_EQ(table.record(0).delay(1), 30);
    EXPECT_EQ(page.eventList.lines[1], GetParam().shown);
    EXPECT_EQ(page.eventList.selected, 1);
}

INSTANTIATE_TEST_SUITE_P(Typed, DelayEditTest,
                         ::testing::Values(DelayEdit{"250", true, 250, "    250ms"},
                                           DelayEdit{"250ms", true, 250, "    250ms"},
                                           DelayEdit{"70000", true, 4464, "    4464ms"},
                                           DelayEdit{"999", false, 120, "    120ms"}, // Escape
                                           DelayEdit{"slow", true, 0, "    0ms"},
                                           DelayEdit{"-1", true, 65535, "    65535ms"}));

TEST_F(MacroEditorTest, ModifyDelayOnAnEventLineOrAnEmptyListDoesNothing)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    for (const int line : {0, 2}) {
        ASSERT_TRUE(rightClickLine(line));
        editor.runCommand(kModifyDelayCommand);
    }
    EXPECT_TRUE(page.eventList.characters.empty());

    addMacro(u"Empty", {});
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(1));
    editor.runCommand(kModifyDelayCommand);
    EXPECT_TRUE(page.eventList.characters.empty());
    EXPECT_FALSE(editor.delayEditOpen());
}

// Control+A types the code 1 into the list, wherever its selection is: only a delay line of the
// macro shown opens the editor, and never while recording.
TEST_F(MacroEditorTest, ControlAOpensTheEditorOnlyOnADelayLineAndNotWhileRecording)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    for (const int line : {-1, 0, 2, 3}) {
        page.eventList.selectLine(line);
        page.eventList.receiveCharacter(1);
        EXPECT_FALSE(page.eventList.editing()) << line;
    }
    editor.setRecording(true);
    page.eventList.selectLine(1);
    page.eventList.receiveCharacter(1);
    EXPECT_FALSE(page.eventList.editing());

    // Without a right-click the edit still goes to the macro shown, at the line typed on.
    editor.setRecording(false);
    page.eventList.receiveCharacter(1);
    ASSERT_TRUE(page.eventList.editing());
    page.eventList.typed = "75";
    page.eventList.endEdit(true);
    EXPECT_EQ(table.record(0).delay(0), 75);
    EXPECT_EQ(page.eventList.selected, 1);
    for (int slot = 1; slot < MacroTable::kSlotCount; ++slot)
        EXPECT_EQ(table.record(slot), MacroRecord{}) << slot;
}

// An edit that ends while another macro is shown, or after its macro has gone, stores nothing.
TEST_F(MacroEditorTest, AnEditEndingAwayFromItsMacroStoresNothing)
{
    addMacro(u"Long", {{kA, 1, 120}, {kA, 2, 130}, {kA, 1, 140}, {kA, 2, 30}});
    addMacro(u"Short", kPressReleaseA);
    const MacroRecord shortBefore = table.record(1);
    table.setCurrentMacro(0);
    editor.refreshMacroList();
    ASSERT_EQ(page.eventList.lineCount(), 7);
    page.eventList.selectLine(5);
    page.eventList.receiveCharacter(1);
    ASSERT_TRUE(page.eventList.editing());

    // The list shows the short macro, behind the editor's back.
    editor.showMacroEvents(1);
    page.eventList.typed = "999";
    page.eventList.endEdit(true);
    EXPECT_EQ(table.record(1), shortBefore);
    EXPECT_EQ(table.record(0).delay(2), 140);

    // The macro is deleted from the table, behind the editor's back.
    editor.showMacroEvents(0);
    page.eventList.selectLine(1);
    page.eventList.receiveCharacter(1);
    ASSERT_TRUE(page.eventList.editing());
    table.deleteMacro(0);
    table.deleteMacro(0);
    page.eventList.typed = "999";
    page.eventList.endEdit(true);
    EXPECT_EQ(table.macroCount(), 0);
    EXPECT_EQ(table.record(0).delay(0), 120) << "the slot keeps what the deletes left in it";
}

// Every command of the page ends an open delay edit first, keeping what was typed: the value lands
// in the macro it was typed into before the command changes or writes the table. Macro A (slot 0,
// shown, four events) has "250" typed over its second delay; macro B (slot 1) has two events.
struct CommandDuringEdit {
    const char* name;
    std::function<void(MacroEditorTest&)> command;
    // What the table or the files hold afterwards.
    std::function<void(MacroEditorTest&, const MacroRecord& bBefore)> check;
};

void PrintTo(const CommandDuringEdit& c, std::ostream* os)
{
    *os << c.name;
}

class CommandDuringEditTest : public MacroEditorTest,
                              public ::testing::WithParamInterface<CommandDuringEdit>
{
};

TEST_P(CommandDuringEditTest, EndsTheEditFirstKeepingTheTypedDelay)
{
    addMacro(u"A", {{kA, 1, 120}, {kA, 2, 130}, {kA, 1, 140}, {kA, 2, 30}});
    addMacro(u"B", kPressReleaseA);
    const MacroRecord bBefore = table.record(1);
    table.setCurrentMacro(0);
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(3));
    editor.runCommand(kModifyDelayCommand);
    ASSERT_TRUE(page.eventList.editing());
    page.eventList.typed = "250";

    GetParam().command(*this);
    EXPECT_FALSE(page.eventList.editing());
    EXPECT_FALSE(editor.delayEditOpen());
    GetParam().check(*this, bBefore);
}

MacroRecord loadedRecord(const std::filesystem::path& file, int slot)
{
    MacroTable loaded;
    RecordingWindowPort silent;
    EXPECT_TRUE(loadMacroFile(loaded, file, silent));
    return loaded.record(slot);
}

void expectTypedDelayInA(MacroEditorTest& t, const MacroRecord& bBefore);

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandDuringEditTest,
    ::testing::Values(
        CommandDuringEdit{"Import", [](MacroEditorTest& t) { t.editor.pageButton(0); },
                          expectTypedDelayInA},
        CommandDuringEdit{"Export",
                          [](MacroEditorTest& t) {
                              t.dialogs.answer(t.dir / "out.dat");
                              t.editor.pageButton(1);
                          },
                          [](MacroEditorTest& t, const MacroRecord&) {
                              EXPECT_EQ(loadedRecord(t.dir / "out.dat", 0).delay(1), 250);
                          }},
        CommandDuringEdit{"New",
                          [](MacroEditorTest& t) {
                              t.page.nameField.setText("C");
                              t.editor.pageButton(2);
                          },
                          [](MacroEditorTest& t, const MacroRecord& bBefore) {
                              EXPECT_EQ(t.table.macroCount(), 3);
                              expectTypedDelayInA(t, bBefore);
                          }},
        CommandDuringEdit{"Delete", [](MacroEditorTest& t) { t.editor.pageButton(3); },
                          [](MacroEditorTest& t, const MacroRecord& bBefore) {
                              ASSERT_EQ(t.table.macroCount(), 1);
                              EXPECT_EQ(t.table.record(0), bBefore);
                          }},
        CommandDuringEdit{"Record",
                          [](MacroEditorTest& t) {
                              t.editor.toggleRecording = [&t] {
                                  EXPECT_EQ(t.table.record(0).delay(1), 250);
                              };
                              t.editor.pageButton(4);
                          },
                          expectTypedDelayInA},
        CommandDuringEdit{"Save", [](MacroEditorTest& t) { t.editor.pageButton(5); },
                          [](MacroEditorTest& t, const MacroRecord& bBefore) {
                              EXPECT_EQ(loadedRecord(t.dir / "Macro.dat", 0).delay(1), 250);
                              EXPECT_EQ(loadedRecord(t.dir / "Macro.dat", 1), bBefore);
                          }},
        CommandDuringEdit{"RepeatMode", [](MacroEditorTest& t) { t.editor.pageButton(6); },
                          expectTypedDelayInA},
        CommandDuringEdit{"MacroListSelection",
                          [](MacroEditorTest& t) {
                              t.page.macroList.selectLine(1);
                              t.editor.showSelectedMacro();
                          },
                          [](MacroEditorTest& t, const MacroRecord& bBefore) {
                              expectTypedDelayInA(t, bBefore);
                              EXPECT_EQ(t.page.eventList.lineCount(), 3) << "B is shown";
                          }},
        CommandDuringEdit{"RightClick",
                          [](MacroEditorTest& t) { EXPECT_TRUE(t.rightClickLine(0)); },
                          expectTypedDelayInA},
        CommandDuringEdit{"RestoreDefaults",
                          [](MacroEditorTest& t) {
                              MacroTable defaults;
                              defaults.addMacro(u"Default");
                              ASSERT_TRUE(saveMacroFile(defaults, t.dir / "defMacro.dat"));
                              t.editor.restoreDefaultMacros(t.dir / "defMacro.dat");
                          },
                          [](MacroEditorTest& t, const MacroRecord&) {
                              EXPECT_EQ(t.table.macroCount(), 1);
                              EXPECT_EQ(t.table.record(0).name(), u"Default");
                              const MacroRecord saved = loadedRecord(t.dir / "Macro.dat", 0);
                              EXPECT_EQ(saved.name(), u"Default");
                              EXPECT_EQ(saved.delay(1), 0) << "nothing typed reached the defaults";
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

void expectTypedDelayInA(MacroEditorTest& t, const MacroRecord& bBefore)
{
    EXPECT_EQ(t.table.record(0).name(), u"A");
    EXPECT_EQ(t.table.record(0).delay(1), 250);
    EXPECT_EQ(t.table.record(0).delay(0), 120);
    EXPECT_EQ(t.table.record(1), bBefore);
}

// An insert command issued after a right-click on a line.
struct Insertion {
    const char* name;
    Events before;
    int clickedLine;
    int command;
    Events after;
    int selectedLine;
};

class InsertTest : public MacroEditorTest, public ::testing::WithParamInterface<Insertion>
{
};

TEST_P(InsertTest, PutsTheButtonEventAtItsPlace)
{
    const Insertion& c = GetParam();
    addMacro(u"Jump", c.before);
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(c.clickedLine));
    editor.runCommand(c.command);
    EXPECT_EQ(eventsOf(0), c.after);
    EXPECT_EQ(editor.selectedLine(), c.selectedLine);
    EXPECT_EQ(page.eventList.lineCount(), 2 * static_cast<int>(c.after.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, InsertTest,
    ::testing::Values(
        Insertion{
            "AfterLine2", kPressReleaseA, 2, 32809, {{kA, 1, 120}, {kA, 2, 30}, {kLeft, 1, 30}}, 4},
        Insertion{"AfterDelayLine",
                  kPressReleaseA,
                  1,
                  32814,
                  {{kA, 1, 120}, {kMiddle, 2, 30}, {kA, 2, 30}},
                  3},
        Insertion{"BeforeLine0",
                  kPressReleaseA,
                  0,
                  32805,
                  {{kRight, 2, 30}, {kA, 1, 120}, {kA, 2, 30}},
                  2},
        Insertion{"BeforeOnEmptyList", {}, 0, 32802, {{kLeft, 1, 30}}, 2},
        Insertion{"AfterOnEmptyList", {}, 3, 32812, {{kRight, 2, 30}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroEditorTest, InsertIntoAFullMacroShowsOverflowAndKeepsTheSelection)
{
    addMacro(u"Full", Events(254, MacroEvent{kA, 1, 5}));
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(0));
    editor.runCommand(32802);
    EXPECT_EQ(window.messages(), std::vector<std::string>{"Overflow!!!"});
    EXPECT_EQ(table.record(0).eventCount, 254);
    EXPECT_EQ(editor.selectedLine(), 0);
    EXPECT_EQ(page.eventList.lineCount(), 507);
}

TEST_F(MacroEditorTest, DeleteOnADelayLineRemovesTheEventBeforeIt)
{
    addMacro(u"Jump", {{kA, 1, 120}, {kA, 2, 40}, {kLeft, 1, 30}});
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(3)); // the 40 ms delay after the release
    editor.runCommand(kDeleteEventCommand);
    EXPECT_EQ(eventsOf(0), (Events{{kA, 1, 120}, {kLeft, 1, 30}}));
    EXPECT_EQ(editor.selectedLine(), 1);

    ASSERT_TRUE(rightClickLine(2));
    editor.runCommand(kDeleteEventCommand);
    EXPECT_EQ(eventsOf(0), (Events{{kA, 1, 120}}));
    EXPECT_EQ(editor.selectedLine(), 0);
    EXPECT_EQ(page.eventList.lines, std::vector<std::string>{"[↓]A"});
}

TEST_F(MacroEditorTest, TheContextMenuComputesTheLineFromTheScrollPosition)
{
    addMacro(u"Long", Events(10, MacroEvent{kA, 1, 5})); // 19 lines
    editor.refreshMacroList();
    page.eventList.firstVisible = 10;
    // The third visible line of a list scrolled to line 10 is line 12: event 6.
    ASSERT_TRUE(rightClickLine(2));
    EXPECT_EQ(editor.selectedLine(), 12);
    EXPECT_EQ(page.eventList.selected, 12);
    EXPECT_EQ(editor.menuEvent(), 6);
    EXPECT_EQ(editor.menuLineCount(), 19);
    editor.runCommand(kDeleteEventCommand);
    EXPECT_EQ(table.record(0).eventCount, 9);
}

TEST_F(MacroEditorTest, BelowTheLastLineOrOutsideTheListNoMenuOpens)
{
    addMacro(u"Five", {{kA, 1, 5}, {kA, 2, 5}, {kLeft, 1, 5}}); // 5 lines
    editor.refreshMacroList();
    EXPECT_FALSE(rightClickLine(7));
    EXPECT_EQ(editor.selectedLine(), 7);
    EXPECT_EQ(page.eventList.selected, -1);
    EXPECT_EQ(editor.menuEvent(), 0);

    // Left of the list: the selection still follows the pointer's height.
    EXPECT_FALSE(rightClickAt(page.eventList.area.left - 1, page.eventList.area.top + 40));
    EXPECT_EQ(page.eventList.selected, 2);
    EXPECT_TRUE(rightClickLine(4));
}

TEST(EventListLineTest, DividesTheScrolledOffsetByTheLineHeight)
{
    struct Case {
        int height, firstVisible, y, top, line;
    } cases[] = {{16, 0, 200, 200, 0},   {16, 0, 215, 200, 0}, {16, 0, 216, 200, 1},
                 {16, 10, 240, 200, 12}, {16, 0, 190, 200, 0}, {16, 0, 180, 200, -1},
                 {0, 3, 500, 200, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(eventListLineAt(c.height, c.firstVisible, c.y, c.top), c.line)
            << c.height << ' ' << c.firstVisible << ' ' << c.y;
}

TEST_F(MacroEditorTest, OnAnEmptyListTheMenuOpensAndInsertsEventZero)
{
    addMacro(u"Empty", {});
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(4));
    EXPECT_EQ(editor.menuEvent(), 0);
    editor.runCommand(32802);
    EXPECT_EQ(eventsOf(0), (Events{{kLeft, 1, 30}}));
}

TEST_F(MacroEditorTest, CommandsWithoutASelectedMacroDoNothing)
{
    // An empty table: no macro line is selected at the right-click.
    ASSERT_TRUE(rightClickLine(0));
    EXPECT_EQ(editor.menuMacro(), -1);
    for (const int command : {32802, 32809, int{kDeleteEventCommand}, int{kModifyDelayCommand}})
        editor.runCommand(command);
    editor.applyEditedDelay(std::string("5"));
    for (int slot = 0; slot < MacroTable::kSlotCount; ++slot)
        EXPECT_EQ(table.record(slot), MacroRecord{});
    EXPECT_TRUE(page.eventList.characters.empty());
}

TEST_F(MacroEditorTest, WhileRecordingCommandsAndDeleteDoNothingAndNewLinesAreSelected)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    ASSERT_TRUE(rightClickLine(0));
    editor.setRecording(true);
    editor.runCommand(32802);
    editor.runCommand(kDeleteEventCommand);
    editor.pageButton(3);
    EXPECT_EQ(eventsOf(0), kPressReleaseA);
    EXPECT_EQ(table.macroCount(), 1);

    editor.setSelectedLine(0);
    editor.appendEventLines(0, 0);
    editor.appendEventLines(0, 1);
    EXPECT_EQ(page.eventList.selected, page.eventList.lineCount() - 1);
}

// The repeat field when the store-count button is pressed.
struct RepeatCount {
    const char* typed;
    std::uint16_t stored;
    const char* shown;
};

class RepeatCountTest : public MacroEditorTest, public ::testing::WithParamInterface<RepeatCount>
{
};

TEST_P(RepeatCountTest, StoresTheClampedCountAndSavesTheMacroFile)
{
    addMacro(u"Jump", kPressReleaseA, 1, 5);
    editor.refreshMacroList();
    page.repeatField.setText(GetParam().typed);
    editor.pageButton(5);
    EXPECT_EQ(table.record(0).repeatCount(), GetParam().stored);
    EXPECT_EQ(page.repeatField.text(), GetParam().shown);

    MacroTable saved;
    ASSERT_TRUE(loadMacroFile(saved, dir / "Macro.dat", window));
    EXPECT_EQ(saved.record(0).repeatCount(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Typed, RepeatCountTest,
                         ::testing::Values(RepeatCount{"0", 1, "1"},
                                           RepeatCount{"99999", 65535, "65535"},
                                           RepeatCount{" 300 times", 300, " 300 times"},
                                           RepeatCount{"", 1, "1"}));

TEST_F(MacroEditorTest, SwitchingTheRepeatModeShowsTheCountOnlyWhileRepeating)
{
    addMacro(u"Jump", kPressReleaseA, 0, 5);
    editor.refreshMacroList();
    editor.pageButton(6);
    EXPECT_EQ(table.record(0).repeatMode, 1);
    EXPECT_EQ(page.repeatField.text(), "5");
    EXPECT_TRUE(page.repeatField.isEnabled());
    editor.pageButton(6);
    EXPECT_EQ(table.record(0).repeatMode, 0);
    EXPECT_EQ(page.repeatField.text(), "1");
    EXPECT_FALSE(page.repeatField.isEnabled());
    EXPECT_EQ(table.record(0).repeatCount(), 5);
}

TEST_F(MacroEditorTest, DeletingTheSecondOfThreeShowsTheFirst)
{
    addMacro(u"One", kPressReleaseA);
    addMacro(u"Two", {{kLeft, 1, 30}});
    addMacro(u"Three", {});
    table.setCurrentMacro(1);
    editor.refreshMacroList();
    ASSERT_EQ(page.macroList.selected, 1);
    editor.pageButton(3);
    EXPECT_EQ(page.macroList.lines, (std::vector<std::string>{"One", "Three"}));
    EXPECT_EQ(page.macroList.selected, 0);
    EXPECT_EQ(page.nameField.text(), "One");
    EXPECT_EQ(page.eventList.lines, (std::vector<std::string>{"[↓]A", "    120ms", "[↑]A"}));
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(table.record(1).name(), u"Three");
}

TEST_F(MacroEditorTest, DeletingTheLastMacroEmptiesTheFields)
{
    addMacro(u"Only", kPressReleaseA, 1, 9);
    editor.refreshMacroList();
    editor.pageButton(3);
    EXPECT_TRUE(page.macroList.lines.empty());
    EXPECT_EQ(page.nameField.text(), "");
    EXPECT_EQ(page.repeatField.text(), "1");
    EXPECT_FALSE(page.repeatField.isEnabled());
    EXPECT_TRUE(page.eventList.lines.empty());
    editor.pageButton(3); // nothing left to delete
    EXPECT_EQ(table.macroCount(), 0);
}

TEST_F(MacroEditorTest, AddingAnExistingNameSelectsItWithoutShowingItsEvents)
{
    addMacro(u"One", kPressReleaseA);
    addMacro(u"Two", {{kLeft, 1, 30}});
    editor.refreshMacroList(); // shows Two
    page.nameField.setText("One");
    editor.pageButton(2);
    EXPECT_EQ(table.macroCount(), 2);
    EXPECT_EQ(page.macroList.selected, 0);
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(page.eventList.lines, std::vector<std::string>{"[↓]Left_Key"});
    EXPECT_EQ(page.macroList.focusTaken, 1);
}

TEST_F(MacroEditorTest, AddingANewNameListsItAndEmptiesTheEventList)
{
    addMacro(u"One", kPressReleaseA);
    editor.refreshMacroList();
    page.nameField.setText("宏二");
    editor.pageButton(2);
    EXPECT_EQ(table.macroCount(), 2);
    EXPECT_EQ(table.record(1).name(), u"宏二");
    EXPECT_EQ(page.macroList.lines, (std::vector<std::string>{"One", "宏二"}));
    EXPECT_EQ(page.macroList.selected, 1);
    EXPECT_TRUE(page.eventList.lines.empty());
    EXPECT_EQ(editor.pressCount(), 1); // the counters stay until the next rebuild

    page.nameField.setText("");
    editor.pageButton(2);
    EXPECT_EQ(table.macroCount(), 2);
}

TEST_F(MacroEditorTest, ImportAsksForAMacroFileAndRefreshesTheList)
{
    MacroTable other;
    other.addMacro(u"Imported");
    saveMacroFile(other, dir / "other.dat");
    addMacro(u"Old", kPressReleaseA);
    editor.refreshMacroList();

    editor.pageButton(0); // cancelled
    EXPECT_EQ(page.macroList.lines, std::vector<std::string>{"Old"});
    dialogs.answer(dir / "other.dat");
    editor.pageButton(0);
    EXPECT_EQ(page.macroList.lines, std::vector<std::string>{"Imported"});
    EXPECT_FALSE(std::filesystem::exists(dir / "Macro.dat")); // the table only

    ASSERT_EQ(dialogs.requests().size(), 2u);
    const FileDialogRequest& request = dialogs.requests().back();
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.filter, "All Files(*.dat)|*.dat||");
    EXPECT_EQ(request.startFolder, dir.path());
}

TEST_F(MacroEditorTest, ExportWritesTheTableWhereTheUserChose)
{
    addMacro(u"Jump", kPressReleaseA, 1, 3);
    editor.pageButton(1); // cancelled
    dialogs.answer(dir / "out.dat");
    editor.pageButton(1);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    const FileDialogRequest& request = dialogs.requests().back();
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.defaultExtension, "dat");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.startFolder, dir.path());

    MacroTable back;
    ASSERT_TRUE(loadMacroFile(back, dir / "out.dat", window));
    EXPECT_EQ(back.record(0), table.record(0));
}

TEST_F(MacroEditorTest, ASaveOrExportThatCannotWriteSaysSoAndKeepsTheTable)
{
    addMacro(u"Jump", kPressReleaseA, 1, 3);
    editor.refreshMacroList();
    const MacroRecord before = table.record(0);
    // A folder where the working file should be: it cannot be written.
    std::filesystem::create_directory(dir / "Macro.dat");
    editor.pageButton(5);
    EXPECT_EQ(window.messages(), std::vector<std::string>{"无法写入文件"});

    dialogs.answer(dir / "no-such-folder" / "out.dat");
    editor.pageButton(1);
    EXPECT_EQ(window.messages(), (std::vector<std::string>{"无法写入文件", "无法写入文件"}));
    EXPECT_EQ(table.macroCount(), 1);
    EXPECT_EQ(table.record(0), before);
    EXPECT_EQ(page.macroList.lines, std::vector<std::string>{"Jump"});
}

TEST_F(MacroEditorTest, ImportOfAFileThatIsNoMacroFileSaysSoAndKeepsTheTable)
{
    addMacro(u"Jump", kPressReleaseA, 1, 3);
    editor.refreshMacroList();
    const MacroRecord before = table.record(0);
    writeText(dir / "config.dat", "[Init]\r\nCurConfig=1\r\n[Config1]\r\nK1=1\r\n");
    dialogs.answer(dir / "config.dat");
    editor.pageButton(0);
    dialogs.answer(dir / "missing.dat");
    editor.pageButton(0);
    EXPECT_EQ(window.messages(), (std::vector<std::string>{"文件中没有宏", "文件中没有宏"}));
    EXPECT_EQ(table.macroCount(), 1);
    EXPECT_EQ(table.record(0), before);
    EXPECT_EQ(page.macroList.lines, std::vector<std::string>{"Jump"});
    EXPECT_EQ(page.eventList.lineCount(), 3);
}

// Import and the restore of defaults replace the table a recording writes into: the recording
// stops first, as the record button would stop it (also while the page is closed).
TEST_F(MacroEditorTest, ImportAndRestoreStopARecordingFirst)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.refreshMacroList();
    MacroTable other;
    other.addMacro(u"Imported");
    ASSERT_TRUE(saveMacroFile(other, dir / "other.dat"));
    std::vector<std::string> log;
    editor.stopRecording = [&] {
        log.push_back("stop " + std::to_string(table.macroCount()) + " " +
                      std::to_string(dialogs.requests().size()));
        editor.setRecording(false);
    };

    editor.setRecording(true);
    dialogs.answer(dir / "other.dat");
    editor.pageButton(0);
    EXPECT_EQ(log, std::vector<std::string>{"stop 1 0"}) << "before the dialog";
    EXPECT_EQ(table.record(0).name(), u"Imported");

    editor.setRecording(true);
    editor.attachControls(nullptr);
    editor.restoreDefaultMacros(dir / "other.dat");
    EXPECT_EQ(log, (std::vector<std::string>{"stop 1 0", "stop 1 1"}));

    editor.restoreDefaultMacros(dir / "other.dat");
    EXPECT_EQ(log.size(), 2u) << "no recording runs";
}

TEST_F(MacroEditorTest, WithoutControlsNothingIsShown)
{
    addMacro(u"Jump", kPressReleaseA);
    editor.attachControls(nullptr);
    editor.refreshMacroList();
    editor.addNamedMacro();
    EXPECT_FALSE(editor.prepareEventMenu(150, 210));
    EXPECT_TRUE(page.macroList.lines.empty());
    EXPECT_TRUE(page.eventList.lines.empty());
}

} // namespace
} // namespace virevur::test
