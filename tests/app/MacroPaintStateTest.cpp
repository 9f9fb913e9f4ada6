// What a paint of the main window shows of the macros: the names for macro codes, the count, the
// current macro's repeat mode and the editor's event counts.
#include "app/MacroPaintState.h"
#include "tests/macros/EditorOnPage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace virevur::test
{
namespace
{

// A mode no macro of the table has: what the paint state held before it was filled.
constexpr int kEarlierRepeatMode = 7;

struct MacroStateCase {
    const char* what;
    int shownMacro;   // the macro the editor shows
    int currentMacro; // the table's current macro at the paint
    bool recording;
    int repeatMode; // expected
    int presses;
    int releases;
};

// The case's name, rather than its bytes, in the test's output.
void PrintTo(const MacroStateCase& c, std::ostream* out)
{
    *out << c.what;
}

// Two macros: "Walk" repeats (mode 1) with two presses and a release, "跑" plays a set count
// (mode 2) with one press.
class MacroPaintStateTest : public ::testing::TestWithParam<MacroStateCase>, protected EditorOnPage
{
protected:
    MacroPaintStateTest()
    {
        addMacro(u"Walk", 1,
                 {{'W', MacroEvent::kPress, 0},
                  {'W', MacroEvent::kRelease, 0},
                  {'X', MacroEvent::kPress, 0}});
        addMacro(u"跑", 2, {{'R', MacroEvent::kPress, 0}});
    }

    void addMacro(std::u16string_view name, std::uint8_t repeatMode,
                  std::initializer_list<MacroEvent> events)
    {
        const int slot = table.addMacro(name).index;
        MacroRecord record = table.record(slot);
        record.repeatMode = repeatMode;
        for (const MacroEvent& event : events)
            record.setEvent(record.eventCount++, event);
        table.setRecord(slot, record);
    }
};

TEST_P(MacroPaintStateTest, FillsTheMacroPartOfThePaint)
{
    const MacroStateCase& c = GetParam();
    editor.showMacroEvents(c.shownMacro);
    table.setCurrentMacro(c.currentMacro);
    MainPaintState state;
    state.currentMacroRepeatMode = kEarlierRepeatMode;

    fillMacroState(state, table, c.recording, editor);

    std::array<std::string, kMacroSlotCount> names;
    names[0] = "Walk";
    names[1] = "跑";
    EXPECT_EQ(state.macroNames, names);
    EXPECT_EQ(state.macroCount, 2);
    EXPECT_EQ(state.currentMacroRepeatMode, c.repeatMode);
    EXPECT_EQ(state.recording, c.recording);
    EXPECT_EQ(state.pressCount, c.presses);
    EXPECT_EQ(state.releaseCount, c.releases);
}

const MacroStateCase kCases[] = {
    {"FirstMacro", 0, 0, false, 1, 2, 1},
    {"SecondMacroWhileRecording", 1, 1, true, 2, 1, 0},
    // An empty slot is current: its mode (0) is what shows.
    {"EmptySlotCurrent", 0, 5, false, 0, 2, 1},
    // No slot is current: the mode stays as it was.
    {"NoCurrentMacro", 0, -1, false, kEarlierRepeatMode, 2, 1},
    {"CurrentPastTheSlots", 1, kMacroSlotCount, true, kEarlierRepeatMode, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroPaintStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace virevur::test
