#include "macros/MacroFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/TempDir.h"
#include "tools/virevurctl/Verbs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace virevur
{
namespace
{

TEST(VirevurctlMacrosTest, ListsEachMacroWithItsEventLines)
{
    test::TempDir dir;
    MacroTable table;
    RecordingWindowPort window;
    table.addMacro(u"跳跃");
    table.insertEvent(0, 0, 65, 1, window);
    table.insertEvent(0, 1, 65, 2, window);
    table.setEventDelay(0, 0, 120);
    table.addMacro(u"B");
    table.toggleRepeatMode(1);
    table.setRepeatCount(1, 3);
    table.insertEvent(1, 0, 240, 1, window);
    saveMacroFile(table, dir / "Macro.dat");

    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"macros", (dir / "Macro.dat").string()}, out, err), ctl::kExitSuccess);
    EXPECT_EQ(out.str(), "0 跳跃 mode=0 count=1 events=2\n"
                         "[↓]A\n"
                         "    120ms\n"
                         "[↑]A\n"
                         "1 B mode=1 count=3 events=1\n"
                         "[↓]Left_Key\n");
    EXPECT_EQ(err.str(), "");
}

// A name from a shared file cannot drive the terminal: control characters print as escapes,
// everything else (a character outside the basic plane included) as it is.
TEST(VirevurctlMacrosTest, ControlCharactersInNamesAreEscaped)
{
    test::TempDir dir;
    MacroTable table;
    table.addMacro(u"a\nb\x1b[2J\u009b\t\U0001F600");
    saveMacroFile(table, dir / "Macro.dat");

    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"macros", (dir / "Macro.dat").string()}, out, err), ctl::kExitSuccess);
    EXPECT_EQ(out.str(), "0 a\\nb\\x1b[2J\\u009b\\t😀 mode=0 count=1 events=0\n");

    std::ostringstream added, addErr;
    EXPECT_EQ(
        ctl::dispatch({"macros", "add", (dir / "Macro.dat").string(), "x\ry\x7f"}, added, addErr),
        ctl::kExitSuccess);
    EXPECT_EQ(added.str(), "1 x\\ry\\x7f\n");
}

TEST(VirevurctlMacrosTest, MissingFileAndUsage)
{
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"macros", "/nonexistent/Macro.dat"}, out, err), ctl::kExitFailure);
    EXPECT_EQ(err.str(), "找不到配置文件\n");
    EXPECT_EQ(ctl::dispatch({"macros"}, out, err), ctl::kExitUsage);
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace virevur
