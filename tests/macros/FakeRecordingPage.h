#pragma once

#include "macros/MacroEventText.h"
#include "macros/MacroRecorder.h"

#include <string>
#include <vector>

namespace virevur::test
{

// The advanced page as recording sees it: a macro list of names and an event list that shows
// each appended event as the editor would, counting presses and releases.
class FakeRecordingPage final : public RecordingPage
{
public:
    explicit FakeRecordingPage(MacroTable& table) : m_table(table) {}

    void focusEventList() override { ++focusMoves; }
    int macroLineCount() const override { return static_cast<int>(macroLines.size()); }
    int selectedMacroLine() const override { return selectedLine; }
    std::u16string macroLineText(int line) const override
    {
        return macroLines.at(static_cast<std::size_t>(line));
    }
    void setRecording(bool on) override { recording = on; }
    void clearForRecording() override
    {
        ++clears;
        eventLines.clear();
        pressCount = releaseCount = 0;
        repeatField = "1";
        repeatFieldEnabled = false;
    }
    void appendEventLines(int macro, int event) override
    {
        const MacroRecord& record = m_table.record(macro);
        const auto k = static_cast<std::size_t>(event);
        if (k > 0)
            eventLines.push_back(macroDelayLine(record.delay(k - 1)));
        const MacroEvent shown = record.event(k);
        eventLines.push_back(macroEventLine(shown));
        pressCount += shown.action == 1;
        releaseCount += shown.action == 2;
    }

    std::vector<std::u16string> macroLines;
    int selectedLine = -1;
    bool recording = false;
    int focusMoves = 0;
    int clears = 0;
    std::vector<std::string> eventLines;
    int pressCount = 0;
    int releaseCount = 0;
    std::string repeatField = "5";
    bool repeatFieldEnabled = true;

private:
    MacroTable& m_table;
};

} // namespace virevur::test
