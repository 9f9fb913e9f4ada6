// The in-place line edit's rules: when an edit begins and what its ending keeps.
#include "macros/InPlaceLineEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace virevur
{
namespace
{

TEST(InPlaceLineEditTest, BeginsOnlyOnCodeOneOverASelectedLineTheOwnerAllows)
{
    const auto oddLinesOnly = [](int line) { return line % 2 == 1; };
    struct Case {
        int code;
        int selected;
        std::optional<int> begins;
        int pendingAfter;
    } cases[] = {
        {'a', 1, std::nullopt, 'a'}, // any other character only is remembered
        {1, -1, std::nullopt, 0},    // no line selected
        {1, 2, std::nullopt, 0},     // the owner refuses
        {1, 3, 3, 0},
    };
    for (const Case& c : cases) {
        InPlaceLineEdit edit;
        EXPECT_EQ(edit.characterTyped(c.code, c.selected, oddLinesOnly), c.begins) << c.code;
        EXPECT_EQ(edit.pendingChar(), c.pendingAfter);
        EXPECT_EQ(edit.editIndex(), -1); // until the editor has opened
    }
    InPlaceLineEdit edit;
    edit.began(3);
    EXPECT_EQ(edit.characterTyped(1, 5, {}), std::nullopt) << "one edit at a time";
}

TEST(InPlaceLineEditTest, AKeptChangeReplacesItsLineADiscardedOneNothing)
{
    const std::vector<std::string> lines{"[↓]A", "    120ms", "[↑]A"};
    const auto lineText = [&lines](int line) { return lines[static_cast<std::size_t>(line)]; };
    struct Case {
        bool keep;
        const char* typed;
        int lineCount;
        int replaced;
        std::optional<std::string> kept;
    } cases[] = {
        {true, "250", 3, 1, "250"},
        {true, "    120ms", 3, -1, "    120ms"}, // unchanged: the line stays
        {false, "250", 3, -1, std::nullopt},
        {true, "250", 1, -1, "250"}, // the line has gone meanwhile
    };
    for (const Case& c : cases) {
        InPlaceLineEdit edit;
        edit.began(1);
        const auto ending = edit.end(c.keep, c.typed, c.lineCount, lineText);
        EXPECT_EQ(ending.replaceLine, c.replaced) << c.typed;
        EXPECT_EQ(ending.keptText, c.kept) << c.typed;
        EXPECT_EQ(edit.editIndex(), -1);
    }
}

TEST(InPlaceLineEditTest, TheEditorReachesTwoPixelsAboveAndBelowItsLine)
{
    const ScreenRect editor = InPlaceLineEdit::editorRect({4, 16, 200, 32});
    EXPECT_EQ(editor.left, 4);
    EXPECT_EQ(editor.top, 14);
    EXPECT_EQ(editor.right, 200);
    EXPECT_EQ(editor.bottom, 34);
}

} // namespace
} // namespace virevur
