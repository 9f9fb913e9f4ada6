#include "macros/MacroTable.h"
#include "platform/fake/RecordingWindowPort.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

// Adds the named macros in order.
void fill(MacroTable& table, std::initializer_list<std::u16string> names)
{
    for (const auto& name : names)
        table.addMacro(name);
}

MacroTable::AddResult add(MacroTable& table, std::u16string_view name)
{
    return table.addMacro(name);
}

TEST(MacroRecordTest, RepeatCountIsLittleEndianAtOffset41)
{
    MacroRecord record;
    record.setRepeatCount(500);
    const auto bytes = record.toBytes();
    EXPECT_EQ(bytes[41], 0xF4);
    EXPECT_EQ(bytes[42], 0x01);
    record.setEvent(254, {0xF1, 2, 0x1234});
    const auto after = record.toBytes();
    EXPECT_EQ(after[44 + 508], 0xF1);
    EXPECT_EQ(after[45 + 508], 2);
    EXPECT_EQ(after[554 + 508], 0x34);
    EXPECT_EQ(after[555 + 508], 0x12);
    EXPECT_EQ(MacroRecord::fromBytes(after), record);
}

TEST(MacroRecordTest, NameIsCutToNineteenUnitsWithoutSplittingAPair)
{
    MacroRecord record;
    record.setName(u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(record.name(), u"abcdefghijklmnopqrs");
    EXPECT_EQ(record.toBytes()[38], 0);
    EXPECT_EQ(record.toBytes()[39], 0);

    // Unit 19 would be the low half of a surrogate pair: the whole pair goes.
    std::u16string name(18, u'x');
    name += u"\U0001F600";
    record.setName(name);
    EXPECT_EQ(record.name(), std::u16string(18, u'x'));
}

TEST(MacroTableTest, AddCreatesFindsAndRefuses)
{
    MacroTable table;
    auto result = add(table, u"Jump");
    EXPECT_TRUE(result.created);
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(table.macroCount(), 1);
    EXPECT_EQ(table.currentMacro(), 0);

    add(table, u"Run");
    result = add(table, u"Jump");
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(table.macroCount(), 2);
    EXPECT_EQ(table.findMacroByName(u"jump"), 2) << "case counts";

    EXPECT_FALSE(add(table, u"").created);
    for (int i = 2; i < 12; ++i)
        EXPECT_TRUE(add(table, std::u16string(1, static_cast<char16_t>(u'a' + i))).created);
    EXPECT_FALSE(add(table, u"thirteenth").created);
    EXPECT_EQ(table.macroCount(), 12);
}

TEST(MacroTableTest, LongNameIsFoundAgainAfterTheCut)
{
    MacroTable table;
    const std::u16string longName = u"a name of more than nineteen characters";
    EXPECT_TRUE(add(table, longName).created);
    EXPECT_FALSE(add(table, longName).created);
    EXPECT_EQ(table.macroCount(), 1);
}

TEST(MacroTableTest, NewMacroStartsFromAClearedSlot)
{
    MacroTable table;
    MacroRecord stale;
    stale.setName(u"old name that is long");
    stale.repeatMode = 1;
    stale.eventCount = 3;
    stale.setEvent(0, {65, 1, 10});
    table.setRecord(0, stale);
    table.addMacro(u"New");
    const MacroRecord& record = table.record(0);
    EXPECT_EQ(record.name(), u"New");
    EXPECT_EQ(record.repeatMode, 0);
    EXPECT_EQ(record.repeatCount(), 1);
    EXPECT_EQ(record.eventCount, 0);
    EXPECT_EQ(record.event(0), MacroEvent{});
    EXPECT_EQ(record.toBytes()[10], 0) << "no rest of the old name behind the terminator";
}

TEST(MacroTableTest, DeleteShiftsAndResetsTheVacatedHeader)
{
    MacroTable table;
    fill(table, {u"A", u"B", u"C"});
    MacroRecord c = table.record(2);
    c.repeatMode = 1;
    c.setRepeatCount(7);
    c.eventCount = 2;
    c.setEvent(1, {66, 2, 99});
    table.setRecord(2, c);

    table.deleteMacro(0);
    EXPECT_EQ(table.macroCount(), 2);
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(table.record(0).name(), u"B");
    EXPECT_EQ(table.record(1), c);
    const MacroRecord& vacated = table.record(2);
    EXPECT_EQ(vacated.repeatMode, 0);
    EXPECT_EQ(vacated.repeatCount(), 1);
    EXPECT_EQ(vacated.eventCount, 0);
    EXPECT_EQ(vacated.name(), u"C") << "the rest of the vacated slot stays";
    EXPECT_EQ(vacated.event(1), (MacroEvent{66, 2, 99}));

    table.deleteMacro(1);
    EXPECT_EQ(table.currentMacro(), 0);
    table.deleteMacro(0);
    EXPECT_EQ(table.macroCount(), 0);
    EXPECT_EQ(table.currentMacro(), 0);
    table.deleteMacro(0); // nothing left: no effect
    EXPECT_EQ(table.macroCount(), 0);
}

TEST(MacroTableTest, RepeatCountIsClampedAndModeToggles)
{
    MacroTable table;
    fill(table, {u"A"});
    struct Case {
        std::int32_t value;
        std::uint16_t stored;
    };
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{70000, 65535}, Case{500, 500}}) {
        EXPECT_EQ(table.setRepeatCount(0, c.value), c.stored) << c.value;
        EXPECT_EQ(table.record(0).repeatCount(), c.stored);
    }
    EXPECT_EQ(table.toggleRepeatMode(0), 1);
    EXPECT_EQ(table.toggleRepeatMode(0), 0);
    MacroRecord odd = table.record(0);
    odd.repeatMode = 2;
    table.setRecord(0, odd);
    EXPECT_EQ(table.toggleRepeatMode(0), 0);
}

TEST(MacroTableTest, InsertShiftsEventsWithTheirDelays)
{
    MacroTable table;
    fill(table, {u"A"});
    RecordingWindowPort window;
    ASSERT_TRUE(table.insertEvent(0, 0, 65, 1, window));
    table.setEventDelay(0, 0, 100);
    ASSERT_TRUE(table.insertEvent(0, 1, 66, 2, window));
    table.setEventDelay(0, 1, 200);
    ASSERT_TRUE(table.insertEvent(0, 0, 67, 1, window));
    const MacroRecord& record = table.record(0);
    ASSERT_EQ(record.eventCount, 3);
    EXPECT_EQ(record.event(0), (MacroEvent{67, 1, 30}));
    EXPECT_EQ(record.event(1), (MacroEvent{65, 1, 100}));
    EXPECT_EQ(record.event(2), (MacroEvent{66, 2, 200}));
    EXPECT_FALSE(table.insertEvent(0, 5, 68, 1, window)) << "beyond the end";
    EXPECT_EQ(record.eventCount, 3);
    EXPECT_TRUE(window.messages().empty());

    table.deleteEvent(0, 0);
    EXPECT_EQ(record.eventCount, 2);
    EXPECT_EQ(record.event(0), (MacroEvent{65, 1, 100}));
    EXPECT_EQ(record.event(1), (MacroEvent{66, 2, 200}));
    table.deleteEvent(0, 1);
    table.deleteEvent(0, 0);
    table.deleteEvent(0, 0);
    EXPECT_EQ(record.eventCount, 0) << "never below zero";
}

TEST(MacroTableTest, InsertRefusesAtTwoHundredFiftyFourEvents)
{
    MacroTable table;
    fill(table, {u"A"});
    RecordingWindowPort window;
    MacroRecord full = table.record(0);
    full.eventCount = 253;
    table.setRecord(0, full);
    EXPECT_TRUE(table.insertEvent(0, 253, 65, 1, window));
    EXPECT_EQ(table.record(0).eventCount, 254);
    const MacroRecord before = table.record(0);
    EXPECT_FALSE(table.insertEvent(0, 0, 66, 1, window));
    EXPECT_EQ(table.record(0), before);
    EXPECT_EQ(window.messages(), std::vector<std::string>{"Overflow!!!"});
}

TEST(MacroTableTest, DelayKeepsTheLowSixteenBits)
{
    MacroTable table;
    fill(table, {u"A"});
    struct Case {
        std::int32_t value;
        std::uint16_t stored;
    };
    for (const Case c : {Case{0, 0}, Case{65535, 65535}, Case{70000, 4464}, Case{-1, 65535}}) {
        table.setEventDelay(0, 0, c.value);
        EXPECT_EQ(table.record(0).delay(0), c.stored) << c.value;
    }
}

TEST(MacroTableTest, FunctionCodesSelectMacrosInUse)
{
    MacroTable table;
    fill(table, {u"A"});
    EXPECT_EQ(table.macroForFunctionCode(41), 0);
    EXPECT_EQ(table.macroForFunctionCode(42), std::nullopt);
    EXPECT_EQ(table.macroForFunctionCode(40), std::nullopt);
    EXPECT_EQ(table.macroForFunctionCode(INT32_MIN), std::nullopt);
    ASSERT_TRUE(table.copyForFunctionCode(41));
    EXPECT_EQ(table.copyForFunctionCode(41)->name(), u"A");
    EXPECT_FALSE(table.copyForFunctionCode(45));
}

} // namespace
} // namespace virevur
