#include "driver/MacroPlayer.h"
#include "macros/MacroTable.h"
#include "platform/ScanCodes.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingInputSynth.h"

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

TEST_F(MacroPlayerTest, EmptyMacroNeitherSendsNorWaits)
{
    player.play(macroOf({}, 1, 65535));
    EXPECT_TRUE(input.events().empty());
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(MacroPlayerTest, DelaysAreScheduledFromThePassStart)
{
    // Sending each event takes 3 ms; the schedule absorbs it instead of adding it up.
    clock.onSleep = nullptr;
    struct SlowInput final : InputSynth {
        ManualClock& clock;
        explicit SlowInput(ManualClock& c) : clock(c) {}
        void key(std::uint8_t, std::uint8_t, std::uint32_t) override { clock.advance(3ms); }
        void mouseButton(std::uint32_t) override { clock.advance(3ms); }
        std::uint8_t scanCodeFor(std::uint8_t) const override { return 0; }
    } slow{clock};
    MacroPlayer slowPlayer{slow, clock};
    slowPlayer.play(macroOf({{0x41, 1, 10}, {0x41, 2, 10}, {0x42, 1, 10}, {0x42, 2, 10}}));
    EXPECT_EQ(clock.now() - Clock::TimePoint{}, 40ms);
    for (const auto slept : clock.sleeps())
        EXPECT_EQ(slept, 7ms);
}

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
