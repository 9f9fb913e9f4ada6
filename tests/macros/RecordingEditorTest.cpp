// Recording into the macro editor's page: what the controls show while a recording runs, what
// stays inert meanwhile, and what the stop leaves behind.
#include "platform/fake/ManualTimeOfDayClock.h"
#include "platform/fake/ScriptedKeyboardCapture.h"
#include "tests/macros/EditorOnPage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace virevur::test
{
namespace
{

constexpr int kDeleteButton = 3;
constexpr int kRecordButton = 4;

using Lines = std::vector<std::string>;

// Two macros on the page, the second (repeating 9 times, one event) selected and shown.
class RecordingEditorTest : public ::testing::Test, protected EditorOnPage
{
protected:
    RecordingEditorTest()
    {
        editor.toggleRecording = [this] { recorder.toggleRecording(); };
        for (const std::u16string name : {u"Walk", u"Run"}) {
            const int slot = table.addMacro(name).index;
            MacroRecord record = table.record(slot);
            record.eventCount = 1;
            record.setEvent(0, {'W', 1, 40});
            record.repeatMode = 1;
            record.setRepeatCount(9);
            table.setRecord(slot, record);
        }
        editor.refreshMacroList();
        editor.setSelectedLine(0);
    }

    void key(bool press, std::uint8_t virtualKey, std::int32_t after = 50)
    {
        clock.advance(after);
        ASSERT_TRUE(capture.type(press, virtualKey));
    }

    ManualTimeOfDayClock clock{43'200'000};
    ScriptedKeyboardCapture capture{clock};
    MacroRecorder recorder{table, editor, capture, clock};
};

TEST_F(RecordingEditorTest, TheRecordButtonEmptiesThePageAndFillsItAsKeysArrive)
{
    ASSERT_EQ(page.macroList.selected, 1);
    ASSERT_EQ(page.repeatField.text(), "9");
    ASSERT_EQ(editor.pressCount(), 1);

    editor.pageButton(kRecordButton);
    EXPECT_TRUE(editor.recording());
    EXPECT_EQ(page.eventList.focusTaken, 1);
    EXPECT_TRUE(page.eventList.lines.empty());
    EXPECT_EQ(page.repeatField.text(), "1");
    EXPECT_FALSE(page.repeatField.isEnabled());
    EXPECT_EQ(editor.pressCount(), 0);
    EXPECT_EQ(table.record(1).name(), u"Run");
    EXPECT_EQ(table.record(1).repeatMode, 0);

    key(true, 'R');
    EXPECT_EQ(page.eventList.lines, Lines{"[↓]R"});
    EXPECT_EQ(page.eventList.selected, 0);
    key(false, 'R', 75);
    key(true, 0xA0, 20);
    EXPECT_EQ(page.eventList.lines, (Lines{"[↓]R", "    75ms", "[↑]R", "    20ms", "[↓]LSHIFT"}));
    EXPECT_EQ(page.eventList.selected, 4) << "the last line, whatever selectedLine says";
    EXPECT_EQ(editor.pressCount(), 2);
    EXPECT_EQ(editor.releaseCount(), 1);

    editor.pageButton(kRecordButton);
    EXPECT_FALSE(editor.recording());
    EXPECT_EQ(table.record(1).eventCount, 3);
    EXPECT_EQ(table.record(1).event(2), (MacroEvent{0xA0, 1, 30}));
    EXPECT_FALSE(std::filesystem::exists(dir / "Macro.dat")) << "only the save button writes";
    EXPECT_FALSE(capture.capturing());
}

TEST_F(RecordingEditorTest, DeleteAndEventCommandsAreInertWhileRecording)
{
    editor.pageButton(kRecordButton);
    key(true, 'A');
    key(false, 'A');
    const Lines shown = page.eventList.lines;

    editor.pageButton(kDeleteButton);
    EXPECT_EQ(table.macroCount(), 2);
    EXPECT_EQ(page.macroList.lines, (Lines{"Walk", "Run"}));
    for (const int command : {int{kDeleteEventCommand}, int{kFirstInsertBeforeCommand},
                              kFirstInsertAfterCommand + 3, int{kModifyDelayCommand}})
        editor.runCommand(command);
    EXPECT_EQ(page.eventList.lines, shown);
    EXPECT_TRUE(page.eventList.characters.empty());
    EXPECT_EQ(recorder.recordedCount(), 2);

    // After the stop the delete button works again.
    editor.pageButton(kRecordButton);
    editor.pageButton(kDeleteButton);
    EXPECT_EQ(table.macroCount(), 1);
}

TEST_F(RecordingEditorTest, TheRecordButtonOnAnEmptyListOnlyMovesTheFocus)
{
    page.macroList.removeAllLines();
    editor.pageButton(kRecordButton);
    EXPECT_FALSE(editor.recording());
    EXPECT_EQ(page.eventList.focusTaken, 1);
    EXPECT_EQ(capture.starts, 0);
}

// Leaving the page does not stop a recording: keys still record (and count toward the press
// limit) while the page's controls are gone.
TEST_F(RecordingEditorTest, RecordingGoesOnWhileThePageIsClosed)
{
    editor.pageButton(kRecordButton);
    key(true, 'A');
    editor.attachControls(nullptr);
    key(false, 'A');
    key(true, 'B');
    EXPECT_EQ(recorder.recordedCount(), 3);
    editor.attachControls(&page.controls);
    editor.pageButton(kRecordButton);
    EXPECT_EQ(table.record(1).eventCount, 3);
    EXPECT_EQ(table.record(1).event(1), (MacroEvent{'A', 2, 50}));
}

} // namespace
} // namespace virevur::test
