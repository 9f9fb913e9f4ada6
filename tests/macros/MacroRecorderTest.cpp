#include "macros/MacroRecorder.h"

#include "platform/fake/ManualTimeOfDayClock.h"
#include "platform/fake/ScriptedKeyboardCapture.h"
#include "tests/macros/FakeRecordingPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace virevur
{
namespace
{

constexpr std::uint32_t kA = 'A', kB = 'B', kC = 'C';
constexpr std::uint8_t kTab = 9, kF10 = 121, kLeftControl = 162, kLeftAlt = 164, kRightAlt = 165;
constexpr std::int32_t kDay = 86'400'000;

// A table with three macros, each holding an event, the page listing them with the second
// selected, the clock at 10:00.
class MacroRecorderTest : public ::testing::Test
{
protected:
    MacroRecorderTest()
    {
        for (const std::u16string name : {u"One", u"Two", u"Three"}) {
            const int slot = table.addMacro(name).index;
            MacroRecord record = table.record(slot);
            record.eventCount = 1;
            record.setEvent(0, {kB, 1, 77});
            record.repeatMode = 1;
            record.setRepeatCount(9);
            table.setRecord(slot, record);
            page.macroLines.push_back(name);
        }
        page.selectedLine = 1;
    }

    KeyMessage down(std::uint32_t key) { return {KeyMessage::Kind::KeyDown, key}; }
    KeyMessage up(std::uint32_t key) { return {KeyMessage::Kind::KeyUp, key}; }

    // Sends a message after the clock moved by ms.
    void send(std::int32_t ms, const KeyMessage& message)
    {
        clock.advance(ms);
        recorder.recordKeyMessage(message);
    }
    void tap(std::uint32_t key)
    {
        send(10, down(key));
        send(10, up(key));
    }

    std::vector<MacroEvent> events(int slot) const
    {
        const MacroRecord& record = table.record(slot);
        std::vector<MacroEvent> result;
        for (std::size_t k = 0; k < record.eventCount; ++k)
            result.push_back(record.event(k));
        return result;
    }

    MacroTable table;
    test::FakeRecordingPage page{table};
    ManualTimeOfDayClock clock{36'000'000};
    ScriptedKeyboardCapture capture{clock};
    MacroRecorder recorder{table, page, capture, clock};
};

// Message streams and the macro they record into the selected slot once recording stops.
struct Stream {
    const char* name;
    std::int32_t startClock; // time of day when the recording starts
    struct Step {
        std::int32_t after; // milliseconds since the previous step
        KeyMessage message;
    };
    std::vector<Step> steps;
    std::vector<MacroEvent> recorded;
};

constexpr KeyMessage D(std::uint32_t key)
{
    return {KeyMessage::Kind::KeyDown, key};
}
constexpr KeyMessage U(std::uint32_t key)
{
    return {KeyMessage::Kind::KeyUp, key};
}

class MacroRecorderStreamTest : public MacroRecorderTest,
                                public ::testing::WithParamInterface<Stream>
{
};

TEST_P(MacroRecorderStreamTest, RecordsTheStream)
{
    const Stream& stream = GetParam();
    clock.set(stream.startClock);
    recorder.toggleRecording();
    ASSERT_TRUE(recorder.recording());
    for (const auto& step : stream.steps)
        send(step.after, step.message);
    recorder.toggleRecording();
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(events(1), stream.recorded);
    EXPECT_EQ(recorder.recordedCount(), static_cast<int>(stream.recorded.size()));
}

const Stream kStreams[] = {
    {"PressAndReleaseA", 36'000'000, {{5, D(kA)}, {120, U(kA)}}, {{kA, 1, 120}, {kA, 2, 30}}},
    // The keyboard repeats a held key's key-down; only the first records.
    {"HeldKeyRepeats",
     36'000'000,
     {{5, D(kA)}, {500, D(kA)}, {33, D(kA)}, {33, D(kA)}, {34, U(kA)}},
     {{kA, 1, 600}, {kA, 2, 30}}},
    // A press with no release: one event whose delay stays 0.
    {"OnePressThenStop", 36'000'000, {{5, D(kA)}}, {{kA, 1, 0}}},
    // Keys held before the recording started release without a trace.
    {"ReleaseOfAKeyHeldBefore",
     36'000'000,
     {{5, U(kC)}, {40, D(kA)}, {60, U(kB)}, {70, U(kA)}},
     {{kA, 1, 130}, {kA, 2, 30}}},
    // Overlapping keys: each release finds its own press.
    {"Overlapping",
     36'000'000,
     {{5, D(kA)}, {10, D(kB)}, {20, U(kA)}, {30, U(kB)}},
     {{kA, 1, 10}, {kB, 1, 20}, {kA, 2, 30}, {kB, 2, 30}}},
    // The same key pressed again after another message is a new press; a system key-down of a
    // key is a different message from its plain key-down.
    {"KindCounts",
     36'000'000,
     {{5, D(kA)}, {10, U(kA)}, {10, {KeyMessage::Kind::SysKeyDown, kA}}, {10, U(kA)}},
     {{kA, 1, 10}, {kA, 2, 10}, {kA, 1, 10}, {kA, 2, 30}}},
    // Other message kinds never record.
    {"OtherKinds", 36'000'000, {{5, {KeyMessage::Kind::Other, kA}}, {5, D(kA)}}, {{kA, 1, 0}}},
    // Across midnight: the true gap.
    {"AcrossMidnight", kDay - 1'000, {{990, D(kA)}, {1'500, U(kA)}}, {{kA, 1, 1'500}, {kA, 2, 30}}},
    // Across midnight with a gap longer than the delay can hold.
    {"AcrossMidnightCapped",
     kDay - 100'000,
     {{10, D(kA)}, {170'000, U(kA)}},
     {{kA, 1, 65'535}, {kA, 2, 30}}},
    {"LongGapCapped",
     36'000'000,
     {{10, D(kA)}, {65'536, U(kA)}, {65'535, D(kB)}},
     {{kA, 1, 65'535}, {kA, 2, 65'535}, {kB, 1, 30}}},
};

INSTANTIATE_TEST_SUITE_P(Streams, MacroRecorderStreamTest, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroRecorderTest, StartBlanksTheSelectedSlotAndTakesTheKeyboard)
{
    table.setCurrentMacro(0);
    recorder.toggleRecording();
    EXPECT_TRUE(recorder.recording());
    EXPECT_TRUE(page.recording);
    EXPECT_EQ(page.focusMoves, 1);
    EXPECT_EQ(page.clears, 1);
    EXPECT_EQ(page.repeatField, "1");
    EXPECT_FALSE(page.repeatFieldEnabled);
    EXPECT_EQ(recorder.recordTarget(), 1);
    EXPECT_EQ(table.currentMacro(), 1);
    EXPECT_EQ(capture.starts, 1);
    EXPECT_TRUE(recorder.keyboardHook());

    MacroRecord expected;
    expected.setName(u"Two");
    expected.setRepeatCount(1);
    EXPECT_EQ(table.record(1), expected);
    // The other macros are untouched.
    EXPECT_EQ(table.record(0).eventCount, 1);
    EXPECT_EQ(table.record(2).repeatCount(), 9);
}

TEST_F(MacroRecorderTest, StopStoresTheCountAndGivesTheKeyboardBack)
{
    recorder.toggleRecording();
    tap(kA);
    EXPECT_EQ(table.record(1).eventCount, 0) << "the count is stored when recording stops";
    recorder.toggleRecording();
    EXPECT_EQ(table.record(1).eventCount, 2);
    EXPECT_EQ(capture.stops, 1);
    EXPECT_FALSE(capture.capturing());
    EXPECT_FALSE(recorder.keyboardHook());
    EXPECT_FALSE(page.recording);
    EXPECT_EQ(page.focusMoves, 2);
    // Keys after the stop record nothing.
    tap(kB);
    EXPECT_EQ(table.record(1).eventCount, 2);
}

// Import and the restore of defaults stop a recording whatever the page shows, even with the
// page closed (no macro lines), where the record button would do nothing.
TEST_F(MacroRecorderTest, StopEndsARecordingWithoutThePage)
{
    recorder.toggleRecording();
    tap(kA);
    page.macroLines.clear();
    recorder.stop();
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(page.recording);
    EXPECT_EQ(table.record(1).eventCount, 2);
    EXPECT_FALSE(capture.capturing());
    tap(kB);
    EXPECT_EQ(table.record(1).eventCount, 2);

    recorder.stop(); // nothing runs: nothing changes
    EXPECT_EQ(capture.stops, 1);
    EXPECT_EQ(page.focusMoves, 1);
}

TEST_F(MacroRecorderTest, NoSelectionRecordsIntoTheFirstMacro)
{
    page.selectedLine = -1;
    recorder.toggleRecording();
    EXPECT_EQ(recorder.recordTarget(), 0);
    EXPECT_EQ(table.record(0).name(), u"One");
    EXPECT_EQ(table.record(0).eventCount, 0);
}

TEST_F(MacroRecorderTest, EmptyMacroListOnlyMovesTheFocus)
{
    page.macroLines.clear();
    recorder.toggleRecording();
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(page.recording);
    EXPECT_EQ(page.focusMoves, 1);
    EXPECT_EQ(page.clears, 0);
    EXPECT_EQ(capture.starts, 0);
    EXPECT_EQ(table.record(1).eventCount, 1);
}

TEST_F(MacroRecorderTest, EventListShowsEachEventAsItArrives)
{
    recorder.toggleRecording();
    send(5, down(kA));
    EXPECT_EQ(page.eventLines, (std::vector<std::string>{"[↓]A"}));
    send(120, up(kA));
    EXPECT_EQ(page.eventLines, (std::vector<std::string>{"[↓]A", "    120ms", "[↑]A"}));
    EXPECT_EQ(page.pressCount, 1);
    EXPECT_EQ(page.releaseCount, 1);
}

TEST_F(MacroRecorderTest, HeldKeysKeepTheirOrder)
{
    recorder.toggleRecording();
    send(5, down(kA));
    send(5, down(kB));
    send(5, down(kC));
    send(5, up(kB));
    EXPECT_EQ(recorder.heldCount(), 2);
    EXPECT_EQ(recorder.heldKeys()[0], kA);
    EXPECT_EQ(recorder.heldKeys()[1], kC);
    EXPECT_EQ(recorder.heldKeys()[2], 0);
}

TEST_F(MacroRecorderTest, TenthHeldKeyRecordsNeitherPressNorRelease)
{
    recorder.toggleRecording();
    for (std::uint32_t key = 'A'; key < 'A' + 10; ++key)
        send(5, down(key));
    EXPECT_EQ(recorder.heldCount(), 9);
    EXPECT_EQ(recorder.recordedCount(), 9);
    EXPECT_EQ(recorder.lastKeyMessage(), down('I'));
    for (std::uint32_t key = 'A'; key < 'A' + 10; ++key)
        send(5, up(key));
    recorder.toggleRecording();
    const auto recorded = events(1);
    ASSERT_EQ(recorded.size(), 18u);
    for (const MacroEvent& event : recorded)
        EXPECT_NE(event.code, 'J');
    EXPECT_EQ(recorder.heldCount(), 0);
}

TEST_F(MacroRecorderTest, PressLimitLeavesRoomForReleases)
{
    recorder.toggleRecording();
    for (int i = 0; i < 104; ++i)
        tap(kA);
    for (std::uint32_t key : {'1', '2', '3', '4'})
        send(5, down(key));
    ASSERT_EQ(recorder.recordedCount(), 212);
    // The 109th press records nothing and is not remembered as the last message.
    send(5, down('5'));
    EXPECT_EQ(recorder.recordedCount(), 212);
    EXPECT_EQ(recorder.lastKeyMessage(), down('4'));
    // The releases of the held keys still record; the unrecorded key's release finds nothing.
    for (std::uint32_t key : {'1', '2', '3', '4', '5'})
        send(5, up(key));
    EXPECT_EQ(recorder.recordedCount(), 216);
    EXPECT_EQ(page.pressCount, 108);
    EXPECT_EQ(page.releaseCount, 108);

    // The 217th event and everything after it are dropped, though remembered as the last.
    send(5, up(kB));
    send(5, down(kC));
    EXPECT_EQ(recorder.lastKeyMessage(), down(kC));
    recorder.toggleRecording();
    EXPECT_EQ(table.record(1).eventCount, 216);
    EXPECT_EQ(table.record(1).event(215), (MacroEvent{'4', 2, 30}));
}

TEST_F(MacroRecorderTest, RefusedKeyboardStillRecordsTheWindowsKeys)
{
    capture.refuse = true;
    recorder.toggleRecording();
    EXPECT_TRUE(recorder.recording());
    EXPECT_FALSE(recorder.keyboardHook());
    tap(kA);
    recorder.toggleRecording();
    EXPECT_EQ(table.record(1).eventCount, 2);
    EXPECT_EQ(capture.stops, 0);
    // The next start tries to take the keyboard again.
    capture.refuse = false;
    recorder.toggleRecording();
    EXPECT_TRUE(recorder.keyboardHook());
    EXPECT_EQ(capture.starts, 2);
}

// A key of the window that has no virtual-key code would record as "不可录制" and play back as
// nothing: it is dropped, as the captured keyboard drops it, and is no repeat of anything.
TEST_F(MacroRecorderTest, WindowKeysWithoutAVirtualKeyAreDropped)
{
    capture.refuse = true;
    recorder.toggleRecording();
    send(10, down(kA));
    send(10, down(0));
    send(10, up(0));
    send(10, {KeyMessage::Kind::SysKeyDown, 0});
    send(10, up(kA));
    recorder.toggleRecording();
    ASSERT_EQ(events(1).size(), 2u);
    EXPECT_EQ(events(1)[0].code, kA);
    EXPECT_EQ(events(1)[1].code, kA);
    EXPECT_EQ(events(1)[1].action, 2);
    EXPECT_EQ(recorder.lastKeyMessage(), up(kA));
}

TEST_F(MacroRecorderTest, LastMessageAndDelayClockSurviveARestart)
{
    recorder.toggleRecording();
    send(5, down(kA));
    recorder.toggleRecording();
    const std::int32_t clockAtStop = recorder.delayClock();
    EXPECT_EQ(clockAtStop, 36'000'005);
    recorder.toggleRecording();
    // The held key's next repeat equals the last message of the previous recording.
    send(30, down(kA));
    EXPECT_EQ(recorder.recordedCount(), 0);
    EXPECT_EQ(recorder.delayClock(), clockAtStop);
    send(30, down(kB));
    EXPECT_EQ(recorder.delayClock(), 36'000'065);
}

TEST_F(MacroRecorderTest, CapturedKeysBecomeWindowMessages)
{
    recorder.toggleRecording();
    ASSERT_TRUE(capture.capturing());
    struct Case {
        bool press;
        std::uint8_t key;
        KeyMessage::Kind kind;
    };
    // Alt+Tab, Control+Alt+A (as AltGr gives it), F10, then a plain key.
    const Case cases[] = {
        {true, kLeftAlt, KeyMessage::Kind::SysKeyDown},
        {true, kTab, KeyMessage::Kind::SysKeyDown},
        {false, kTab, KeyMessage::Kind::SysKeyUp},
        {false, kLeftAlt, KeyMessage::Kind::KeyUp},
        {true, kLeftControl, KeyMessage::Kind::KeyDown},
        {true, kRightAlt, KeyMessage::Kind::KeyDown},
        {true, 'A', KeyMessage::Kind::KeyDown},
        {false, 'A', KeyMessage::Kind::KeyUp},
        {false, kRightAlt, KeyMessage::Kind::KeyUp},
        {false, kLeftControl, KeyMessage::Kind::KeyUp},
        {true, kF10, KeyMessage::Kind::SysKeyDown},
        {false, kF10, KeyMessage::Kind::SysKeyUp},
        {true, 'B', KeyMessage::Kind::KeyDown},
    };
    for (const Case& c : cases) {
        capture.type(c.press, c.key);
        EXPECT_EQ(recorder.lastKeyMessage(), (KeyMessage{c.kind, c.key})) << int(c.key);
    }
    EXPECT_EQ(recorder.recordedCount(), 13);
    EXPECT_EQ(table.record(1).event(0), (MacroEvent{kLeftAlt, 1, 0}));
}

// A captured key's pause is measured from when the capture took it, however late the window
// thread got round to it; across midnight too.
TEST_F(MacroRecorderTest, CapturedKeysAreTimedWhenTaken)
{
    recorder.toggleRecording();
    clock.set(kDay - 50);
    capture.deliver({true, 'A', kDay - 100});
    capture.deliver({false, 'A', kDay - 20});
    clock.set(500);
    capture.deliver({true, 'B', 60});
    recorder.toggleRecording();
    EXPECT_EQ(events(1), (std::vector<MacroEvent>{{'A', 1, 80}, {'A', 2, 80}, {'B', 1, 30}}));
    EXPECT_EQ(recorder.delayClock(), 60);
}

TEST_F(MacroRecorderTest, ReleasingTheKeyboardAtTheEndKeepsTheRecording)
{
    recorder.toggleRecording();
    recorder.releaseKeyboard();
    EXPECT_FALSE(capture.capturing());
    EXPECT_TRUE(recorder.recording());
    recorder.releaseKeyboard();
    EXPECT_EQ(capture.stops, 1);
}

} // namespace
} // namespace virevur
