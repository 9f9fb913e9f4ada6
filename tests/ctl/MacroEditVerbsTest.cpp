// virevurctl macros export|import|add|delete|rename as command lines: exit status, output, and
// the macros the files hold afterwards.
#include "macros/MacroFile.h"
#include "platform/Unicode.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/ctl/CtlTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::runVerb;

// A file of three macros: "A" with a key press and release, "B" repeating three times, "C".
void writeMacros(const std::filesystem::path& file, int count = 3)
{
    MacroTable table;
    RecordingWindowPort window;
    for (int i = 0; i < count; ++i)
        table.addMacro(i < 3 ? std::u16string(1, char16_t(u'A' + i))
                             : u"M" + utf8ToUtf16(std::to_string(i)));
    table.insertEvent(0, 0, 65, 1, window);
    table.insertEvent(0, 1, 65, 2, window);
    table.toggleRepeatMode(1);
    table.setRepeatCount(1, 3);
    ASSERT_TRUE(saveMacroFile(table, file));
}

// The header line of each macro as `virevurctl macros` lists it.
std::vector<std::string> headers(const std::filesystem::path& file)
{
    SimulatedMouse unused;
    const test::VerbRun listing =
        runVerb({"macros", file.string()}, test::servicesIn(file.parent_path(), unused));
    std::vector<std::string> lines;
    std::istringstream in(listing.out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string> kThree{"0 A mode=0 count=1 events=2", "1 B mode=1 count=3 events=0",
                                      "2 C mode=0 count=1 events=0"};

struct MacroCase {
    const char* name;
    std::vector<std::string> arguments; // "FILE" stands for the macro file
    int status;
    std::string out;
    std::string err;                // a part of standard error; "" for nothing at all
    std::vector<std::string> after; // the file's macros afterwards
};

void PrintTo(const MacroCase& c, std::ostream* os)
{
    *os << c.name;
}

class MacroEditTest : public ::testing::TestWithParam<MacroCase>
{
protected:
    void SetUp() override { writeMacros(file); }

    test::VerbRun run(const std::vector<std::string>& arguments)
    {
        return runVerb(test::replaced(arguments, "FILE", file.string()), services);
    }

    test::TempDir dir;
    const std::filesystem::path file = dir / "Macro.dat";
    SimulatedMouse mouse;
    ctl::Services services = test::servicesIn(dir.path(), mouse);
};

TEST_P(MacroEditTest, Runs)
{
    const MacroCase& c = GetParam();
    const std::string before = readBytes(file);
    const test::VerbRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_EQ(headers(file), c.after);
    if (c.status != 0) {
        EXPECT_EQ(readBytes(file), before) << "a refusal writes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroEditTest,
    ::testing::Values(
        MacroCase{"Add",
                  {"macros", "add", "FILE", "跳跃"},
                  0,
                  "3 跳跃\n",
                  "",
                  {kThree[0], kThree[1], kThree[2], "3 跳跃 mode=0 count=1 events=0"}},
        MacroCase{
            "AddCutsLongNames",
            {"macros", "add", "FILE", "abcdefghijklmnopqrstuvwxyz"},
            0,
            "3 abcdefghijklmnopqrs\n",
            "note: the name is cut to 19 characters: abcdefghijklmnopqrs",
            {kThree[0], kThree[1], kThree[2], "3 abcdefghijklmnopqrs mode=0 count=1 events=0"}},
        MacroCase{"AddExistingName",
                  {"macros", "add", "FILE", "B"},
                  1,
                  "",
                  "macro 1 is named B already",
                  kThree},
        MacroCase{"AddEmptyName", {"macros", "add", "FILE", ""}, 1, "", "needs a name", kThree},
        MacroCase{"Delete",
                  {"macros", "delete", "FILE", "B"},
                  0,
                  "",
                  "note: macros 2 to 2 moved down one slot; buttons with macro codes 43 to 43 "
                  "now play the macro after theirs",
                  {kThree[0], "1 C mode=0 count=1 events=0"}},
        MacroCase{"DeleteLastSaysNothing",
                  {"macros", "delete", "FILE", "C"},
                  0,
                  "",
                  "",
                  {kThree[0], kThree[1]}},
        MacroCase{"DeleteByIndex",
                  {"macros", "delete", "FILE", "0"},
                  0,
                  "",
                  "moved down",
                  {"0 B mode=1 count=3 events=0", "1 C mode=0 count=1 events=0"}},
        MacroCase{
            "DeleteUnknown", {"macros", "delete", "FILE", "Z"}, 1, "", "no macro Z in", kThree},
        MacroCase{"DeleteIndexOutOfRange",
                  {"macros", "delete", "FILE", "3"},
                  1,
                  "",
                  "no macro 3",
                  kThree},
        MacroCase{"Rename",
                  {"macros", "rename", "FILE", "A", "Alpha"},
                  0,
                  "0 Alpha\n",
                  "",
                  {"0 Alpha mode=0 count=1 events=2", kThree[1], kThree[2]}},
        MacroCase{"RenameCutsLongNames",
                  {"macros", "rename", "FILE", "2", "一二三四五六七八九十一二三四五六七八九十"},
                  0,
                  "2 一二三四五六七八九十一二三四五六七八九\n",
                  "cut to 19",
                  {kThree[0], kThree[1],
                   "2 一二三四五六七八九十一二三四五六七八九 mode=0 count=1 events=0"}},
        MacroCase{"RenameToItself", {"macros", "rename", "FILE", "B", "B"}, 0, "1 B\n", "", kThree},
        MacroCase{"RenameToAnotherMacrosName",
                  {"macros", "rename", "FILE", "A", "C"},
                  1,
                  "",
                  "macro 2 is named C already",
                  kThree},
        MacroCase{
            "RenameUnknown", {"macros", "rename", "FILE", "Q", "R"}, 1, "", "no macro Q", kThree},
        MacroCase{"AddUsage", {"macros", "add", "FILE"}, 2, "", "usage:", kThree},
        MacroCase{"RenameUsage", {"macros", "rename", "FILE", "A"}, 2, "", "usage:", kThree},
        MacroCase{"MissingFile",
                  {"macros", "add", "/nonexistent/Macro.dat", "X"},
                  1,
                  "",
                  "no such file: /nonexistent/Macro.dat",
                  kThree}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroEditTest, AddToAFullTableIsRefused)
{
    writeMacros(file, 12);
    const std::string before = readBytes(file);
    const test::VerbRun result = run({"macros", "add", "FILE", "X"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("holds 12 macros already"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(file), before);
}

TEST_F(MacroEditTest, ReadOnlyFileIsLeftByteForByte)
{
    const std::string before = readBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"macros", "add", "FILE", "X"},
          std::vector<std::string>{"macros", "delete", "FILE", "A"},
          std::vector<std::string>{"macros", "rename", "FILE", "A", "X"}}) {
        const test::VerbRun result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "virevurctl: cannot write " + file.string() + "\n");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(readBytes(file), before);
}

TEST_F(MacroEditTest, ExportAndImportCarryEveryByte)
{
    const auto exported = dir / "export.dat";
    EXPECT_EQ(run({"macros", "export", "FILE", exported.string()}).status, 0);
    EXPECT_EQ(headers(exported), kThree);

    // Import into a file of twelve: the three replace the first three and the count, as the
    // window's import and save do; the records beyond stay in the file but are not read.
    const auto working = dir / "working.dat";
    writeMacros(working, 12);
    EXPECT_EQ(run({"macros", "import", working.string(), exported.string()}).status, 0);
    EXPECT_EQ(headers(working), kThree);
    RecordingWindowPort window;
    MacroTable original, imported;
    loadMacroFile(original, file, window);
    loadMacroFile(imported, working, window);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(imported.record(i), original.record(i)) << i;

    // Into a file that does not exist yet: it is created.
    EXPECT_EQ(run({"macros", "import", (dir / "new.dat").string(), exported.string()}).status, 0);
    EXPECT_EQ(headers(dir / "new.dat"), kThree);
}

TEST_F(MacroEditTest, ImportAndExportRefusals)
{
    const std::string before = readBytes(file);
    const auto noMacros = dir / "no-macros.dat";
    test::writeBytes(noMacros, "[Other]\r\nmacroNum=2\r\n");
    const test::VerbRun noSection = run({"macros", "import", "FILE", noMacros.string()});
    EXPECT_EQ(noSection.status, 1);
    EXPECT_EQ(noSection.err,
              "virevurctl: " + noMacros.string() +
                  " is not a macro file: [Macros] is missing (no macros are read)\n");
    EXPECT_EQ(run({"macros", "import", "FILE", (dir / "absent.dat").string()}).status, 1);
    EXPECT_EQ(run({"macros", "export", (dir / "absent.dat").string(), "out.dat"}).status, 1);
    EXPECT_FALSE(std::filesystem::exists("out.dat"));
    EXPECT_EQ(run({"macros", "export", "FILE", (dir / "no/folder.dat").string()}).status, 1);
    EXPECT_EQ(run({"macros", "import", "FILE"}).status, 2);
    EXPECT_EQ(readBytes(file), before);
}

// Files that are no macro file the loader reads as written: the import refuses them with one line
// saying why and leaves the user's macro file, and the file given, byte for byte.
struct DamagedFile {
    const char* name;
    std::string text;
    std::string reason; // the line on standard error, after "virevurctl: IN is not a macro file: "
};

void PrintTo(const DamagedFile& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kRecord(3192, '0');

class DamagedImportTest : public ::testing::TestWithParam<DamagedFile>
{
protected:
    test::TempDir dir;
    SimulatedMouse mouse;
    ctl::Services services = test::servicesIn(dir.path(), mouse);
};

TEST_P(DamagedImportTest, IsRefusedAndChangesNothing)
{
    const auto working = dir / "Macro.dat";
    writeMacros(working);
    const std::string before = readBytes(working);
    const auto damaged = dir / "damaged.dat";
    test::writeBytes(damaged, GetParam().text);

    const test::VerbRun result =
        runVerb({"macros", "import", working.string(), damaged.string()}, services);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "virevurctl: " + damaged.string() +
                              " is not a macro file: " + GetParam().reason + "\n");
    EXPECT_EQ(readBytes(working), before);
    EXPECT_EQ(readBytes(damaged), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedImportTest,
    ::testing::Values(
        DamagedFile{"ConfigIni", "[Init]\r\nCurConfig=1\r\n[Config1]\r\nK1=1\r\nDPI_LEVEL=0\r\n",
                    "[Macros] is missing (no macros are read)"},
        DamagedFile{"NoCount", "[Macros]\r\n0=" + kRecord + "\r\n", "macroNum is missing"},
        DamagedFile{"CountNotANumber", "[Macros]\r\nmacroNum=two\r\n",
                    "macroNum=two is not a number of macros from 0 to 12"},
        DamagedFile{"CountTooLarge", "[Macros]\r\nmacroNum=13\r\n",
                    "macroNum=13 is not a number of macros from 0 to 12"},
        DamagedFile{"CountLongerThanTheLoaderReads", "[Macros]\r\nmacroNum=001\r\n0=" + kRecord,
                    "macroNum=001 is not a number of macros from 0 to 12"},
        DamagedFile{"FewerRecordsThanTheCount",
                    "[Macros]\r\nmacroNum=3\r\n0=" + kRecord + "\r\n1=" + kRecord + "\r\n",
                    "macro 2 is missing (read as an empty macro)"},
        DamagedFile{"ShortRecord", "[Macros]\r\nmacroNum=1\r\n0=065000066\r\n",
                    "macro 0 is damaged: 3192 digits expected, found 9 characters"},
        DamagedFile{"LongRecord", "[Macros]\r\nmacroNum=1\r\n0=" + kRecord + "000\r\n",
                    "macro 0 is damaged: 3192 digits expected, found 3195 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the loader reads as it was written still imports: record keys beyond the count left by
// an earlier, longer save, and other sections.
TEST_F(MacroEditTest, StaleRecordKeysAndOtherSectionsStillImport)
{
    const auto other = dir / "other.dat";
    writeMacros(other, 5);
    std::string text = readBytes(other);
    const std::size_t count = text.find("macroNum=5");
    ASSERT_NE(count, std::string::npos);
    text.replace(count, 10, "macroNum=3");
    test::writeBytes(other, "[Notes]\r\nby=me\r\n" + text + "[More]\r\nx=1\r\n");
    EXPECT_EQ(run({"macros", "import", "FILE", other.string()}).status, 0);
    EXPECT_EQ(headers(file), kThree);
}

} // namespace
} // namespace virevur
