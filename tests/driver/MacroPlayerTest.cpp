#include "driver/MacroPlayer.h"
#include "macros/MacroTable.h"
#include "platform/ScanCodes.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/SwitchableLoginSession.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using Event = RecordingInputSynth::Event;
using namespace std::chrono_literals;

MacroRecord macroOf(std::initializer_list<MacroEvent> events, std::uint8_t repeatMode = 0,
                    std::uint16_t repeatCount = 0)
{
    MacroRecord record;
    record.setName(u"m");
    record.repeatMode = repeatMode;
    record.setRepeatCount(repeatCount);
    std::size_t k = 0;
    for (const auto& event : events)
        record.setEvent(k++, event);
    record.eventCount = static_cast<std::uint8_t>(events.size());
    return record;
}

class MacroPlayerTest : public ::testing::Test
{
protected:
    RecordingInputSynth input;
    ManualClock clock;
    MacroPlayer player{input, clock};
};

struct KeyCase {
    std::uint8_t code;
    std::uint8_t scanCode;
    bool extended;
};

class MacroPlayerKeyTest : public MacroPlayerTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(MacroPlayerKeyTest, PressAndReleaseCarryScanCodeAndExtendedFlag)
{
    const KeyCase c = GetParam();
    player.play(macroOf({{c.code, 1, 0}, {c.code, 2, 0}}));
    const std::uint32_t extended = c.extended ? InputSynth::kExtendedKey : 0;
    const std::vector<Event> expected = {
        RecordingInputSynth::keyEvent(c.code, c.scanCode, extended),
        RecordingInputSynth::keyEvent(c.code, c.scanCode, extended | InputSynth::kKeyUp)};
    EXPECT_EQ(input.events(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MacroPlayerKeyTest,
    ::testing::Values(KeyCase{0x2C, 0x37, true},              // Print Screen: fixed scan code
                      KeyCase{0x13, 0x45, false},             // Pause: fixed scan code
                      KeyCase{0x5B, 0x5B, true},              // left Windows
                      KeyCase{0x5C, pcScanCode(0x5C), false}, // right Windows: mapped, not extended
                      KeyCase{0xA1, 0x36, true},              // right Shift
                      KeyCase{0xA0, 0x2A, false},             // left Shift
                      KeyCase{0xA3, 0x1D, true},              // right Control
                      KeyCase{0xA5, 0x38, true},              // right Alt
                      KeyCase{0x21, 0x49, true},              // Page Up
                      KeyCase{0x28, 0x50, true},              // Down
                      KeyCase{0x2E, 0x53, true},              // Delete
                      KeyCase{0x5D, 0x5D, true},              // Applications
                      KeyCase{0x6F, 0x35, true},              // keypad divide
                      KeyCase{0x90, 0x45, true},              // Num Lock
                      KeyCase{0x41, 0x1E, false},             // A
                      KeyCase{0x6A, 0x37, false}),            // keypad multiply
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        static const char hex[] = "0123456789ABCDEF";
        return std::string("vk") + hex[info.param.code >> 4] + hex[info.param.code & 15];
    });

TEST_F(MacroPlayerTest, MouseCodesAndActionsWithoutInput)
{
    player.play(macroOf({{0xF0, 1, 0},
                         {0xF0, 2, 0},
                         {0xF1, 1, 0},
                         {0xF1, 2, 0},
                         {0xF7, 1, 0},
                         {0xFF, 2, 0},
                         {0x41, 0, 5},
                         {0x41, 3, 5},
                         {0xF0, 0, 5}}));
    const std::vector<Event> expected = {RecordingInputSynth::mouseEvent(InputSynth::kLeftDown),
                                         RecordingInputSynth::mouseEvent(InputSynth::kLeftUp),
                                         RecordingInputSynth::mouseEvent(InputSynth::kRightDown),
                                         RecordingInputSynth::mouseEvent(InputSynth::kRightUp),
                                         RecordingInputSynth::mouseEvent(InputSynth::kMiddleDown),
                                         RecordingInputSynth::mouseEvent(InputSynth::kMiddleUp)};
    EXPECT_EQ(input.events(), expected);
    EXPECT_EQ(clock.now() - Clock::TimePoint{}, 15ms) << "events without input still wait";
}

TEST_F(MacroPlayerTest, RepeatRules)
{
    struct Case {
        std::uint8_t mode;
        std::uint16_t count;
        std::size_t passes;
    };
    for (const Case c : {Case{0, 5, 1}, Case{0, 0, 1}, Case{1, 0, 0}, Case{1, 3, 3}, Case{2, 2, 2},
                         Case{255, 1, 1}}) {
        RecordingInputSynth input;
        ManualClock clock;
        MacroPlayer player{input, clock};
        player.play(macroOf({{0x41, 1, 10}, {0x41, 2, 40}}, c.mode, c.count));
        EXPECT_EQ(input.events().size(), 2 * c.passes) << int(c.mode) << " " << c.count;
        // Each pass ends with the last event's delay.
        EXPECT_EQ(clock.now() - Clock::TimePoint{}, 50ms * c.passes);
    }
}

// Only the user in front is typed at. A play that finds the session inactive before an event
// ends there, whatever passes remain; a play started while inactive sends nothing.
TEST(MacroPlayerSessionTest, StopsAtTheFirstEventAfterTheSessionTurnedInactive)
{
    struct Case {
        const char* name;
        int switchAfterPause; // 0: inactive from the start
        std::size_t events;   // sent before the stop
    };
    const MacroRecord macro = macroOf({{0x41, 1, 10}, {0x41, 2, 10}, {0xF0, 1, 10}}, 1, 3);
    for (const Case c : {Case{"inactive from the start", 0, 0}, Case{"within a pass", 2, 2},
                         Case{"between passes", 3, 3}, Case{"in the last pass", 8, 8}}) {
        RecordingInputSynth input;
        ManualClock clock;
        SwitchableLoginSession session;
        session.setActive(c.switchAfterPause != 0);
        int pauses = 0;
        clock.onSleep = [&] {
            if (++pauses == c.switchAfterPause)
                session.setActive(false);
        };
        MacroPlayer player{input, clock, session};
        player.play(macro);
        EXPECT_EQ(input.events().size(), c.events) << c.name;
        EXPECT_EQ(clock.sleeps().size(), c.events) << c.name;
        // Back in front, the next play is whole.
        session.setActive(true);
        input.clear();
        player.play(macro);
        EXPECT_EQ(input.events().size(), 9u) << c.name;
    }
}

TEST_F(MacroPlayerTest, EmptyMacroNeitherSendsNorWaits)
{
    player.play(macroOf({}, 1, 65535));
    EXPECT_TRUE(input.events().empty());
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(MacroPlayerTest, DelaysAreScheduledFromThePassStart)
{
    // Sending each event takes 0.5 ms; the schedule absorbs it instead of adding it up.
    struct SlowInput final : InputSynth {
        ManualClock& clock;
        explicit SlowInput(ManualClock& c) : clock(c) {}
        void key(std::uint8_t, std::uint8_t, std::uint32_t) override { clock.advance(500us); }
        void mouseButton(std::uint32_t) override { clock.advance(500us); }
        std::uint8_t scanCodeFor(std::uint8_t) const override { return 0; }
    } slow{clock};
    MacroPlayer slowPlayer{slow, clock};
    slowPlayer.play(macroOf({{0x41, 1, 10}, {0x41, 2, 10}, {0x42, 1, 10}, {0x42, 2, 10}}));
    EXPECT_EQ(clock.now() - Clock::TimePoint{}, 40ms);
    for (const auto slept : clock.sleeps())
        EXPECT_EQ(slept, 9500us);
}

// A late event (the machine stalled while the player slept, or while it sent) must not shorten
// the pauses after it below their delay minus 1 ms: a press and a release 10 ms apart must not go
// out together. On time, and within 1 ms of it, the schedule stays absolute; more than 50 ms
// behind, it restarts from the late event.
struct StallCase {
    const char* name;
    enum class Where { Sleep, Send } where;
    std::size_t index;                 // after which sleep, or during which event's sending
    Clock::Duration stall;             // how long the machine stalled there
    std::vector<Clock::Duration> sent; // when each event went out, from the start
    Clock::Duration end;               // when playback returned
};

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

class MacroPlayerStallTest : public ::testing::TestWithParam<StallCase>
{
};

TEST_P(MacroPlayerStallTest, NoPauseShorterThanItsDelayLessOneMillisecond)
{
    const StallCase c = GetParam();
    ManualClock clock;
    // Notes when each event has been sent; stalls inside the send of event c.index.
    struct TimedInput final : InputSynth {
        ManualClock& clock;
        const StallCase& c;
        std::vector<Clock::Duration> sent;
        TimedInput(ManualClock& m, const StallCase& s) : clock(m), c(s) {}
        void key(std::uint8_t, std::uint8_t, std::uint32_t) override
        {
            if (c.where == StallCase::Where::Send && sent.size() == c.index)
                clock.advance(c.stall);
            sent.push_back(clock.now() - Clock::TimePoint{});
        }
        void mouseButton(std::uint32_t) override {}
        std::uint8_t scanCodeFor(std::uint8_t) const override { return 0; }
    } input{clock, c};
    std::size_t sleeps = 0;
    clock.onSleep = [&] {
        if (c.where == StallCase::Where::Sleep && sleeps++ == c.index)
            clock.advance(c.stall); // woke up late
    };
    MacroPlayer player{input, clock};
    // Four events 10 ms apart: schedule 0, 10, 20, 30, end 40.
    const MacroRecord record =
        macroOf({{0x41, 1, 10}, {0x41, 2, 10}, {0x42, 1, 10}, {0x42, 2, 10}});
    player.play(record);

    EXPECT_EQ(input.sent, c.sent);
    EXPECT_EQ(clock.now() - Clock::TimePoint{}, c.end);
    for (std::size_t k = 0; k + 1 < input.sent.size(); ++k)
        EXPECT_GE(input.sent[k + 1] - input.sent[k],
                  std::chrono::milliseconds(record.delay(k)) - 1ms)
            << "pause after event " << k;
}

using Where = StallCase::Where;
INSTANTIATE_TEST_SUITE_P(
    Stalls, MacroPlayerStallTest,
    ::testing::Values(
        StallCase{"OnTime", Where::Sleep, 0, 0ms, {0ms, 10ms, 20ms, 30ms}, 40ms},
        // Within the millisecond of grace: back on the absolute schedule at once.
        StallCase{"HalfMillisecondLate", Where::Sleep, 0, 500us, {0ms, 10500us, 20ms, 30ms}, 40ms},
        StallCase{"ThreeMillisecondsLate", Where::Sleep, 0, 3ms, {0ms, 13ms, 22ms, 31ms}, 40ms},
        StallCase{"LateByAWholeDelay", Where::Sleep, 0, 10ms, {0ms, 20ms, 29ms, 38ms}, 47ms},
        StallCase{"LateByTheLimit", Where::Sleep, 0, 50ms, {0ms, 60ms, 69ms, 78ms}, 87ms},
        // More than 50 ms behind: the schedule restarts from the late event.
        StallCase{"PastTheLimit", Where::Sleep, 0, 51ms, {0ms, 61ms, 71ms, 81ms}, 91ms},
        StallCase{"LastPauseAfterAStall", Where::Sleep, 2, 8ms, {0ms, 10ms, 20ms, 38ms}, 47ms},
        StallCase{"StalledWhileSending", Where::Send, 1, 6ms, {0ms, 16ms, 25ms, 34ms}, 43ms}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return info.param.name; });

TEST_F(MacroPlayerTest, FarBehindScheduleWaitsFromTheLateEvent)
{
    struct StallingInput final : InputSynth {
        ManualClock& clock;
        int calls = 0;
        explicit StallingInput(ManualClock& c) : clock(c) {}
        void key(std::uint8_t, std::uint8_t, std::uint32_t) override
        {
            if (++calls == 2)
                clock.advance(500ms); // the machine stalls on the second event
        }
        void mouseButton(std::uint32_t) override {}
        std::uint8_t scanCodeFor(std::uint8_t) const override { return 0; }
    } stalling{clock};
    MacroPlayer stallingPlayer{stalling, clock};
    stallingPlayer.play(macroOf({{0x41, 1, 10}, {0x41, 2, 10}, {0x42, 1, 10}}));
    const std::vector<Clock::Duration> expected = {10ms, 10ms, 10ms};
    EXPECT_EQ(clock.sleeps(), expected) << "no burst of missed events after the stall";
}

TEST_F(MacroPlayerTest, PlaysACopyOfATableSlot)
{
    MacroTable table;
    table.addMacro(u"first");
    MacroRecord record = macroOf({{0x41, 1, 0}});
    record.setName(u"first");
    table.setRecord(0, record);
    EXPECT_TRUE(player.playMacro(table, 0));
    EXPECT_FALSE(player.playMacro(table, 1));
    EXPECT_EQ(input.events().size(), 1u);
}

} // namespace
} // namespace virevur
