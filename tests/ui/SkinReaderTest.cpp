#include "ui/SkinReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace virevur;
namespace fs = std::filesystem;

namespace
{

class RecordingWindow : public WindowPort
{
public:
    std::vector<std::string> messages;
    int repaints = 0;
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void requestRepaint() override { ++repaints; }
};

class SkinFolder
{
public:
    SkinFolder()
    {
        static int counter = 0;
        m_dir = fs::temp_directory_path() / ("virevur-skin-test-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        fs::create_directories(m_dir);
    }
    ~SkinFolder()
    {
        std::error_code error;
        fs::remove_all(m_dir, error);
    }
    const fs::path& dir() const { return m_dir; }
    fs::path write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return m_dir / name;
    }

private:
    fs::path m_dir;
};

} // namespace

// Lines as they stand in a skin file, and what the reader makes of them.
struct LineCase {
    const char* name;
    const char* section;
    const char* line;
    int key;
    SkinEntry entry;      // for BUTTONPOS
    SkinRect rect;        // for EDIT
    const char* function; // for FUN_STRING
};

class SkinLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(SkinLineTest, ReadsTheLine)
{
    const LineCase& c = GetParam();
    SkinFolder folder;
    RecordingWindow window;
    int closes = 0;
    SkinReader reader(window, [&] { ++closes; });
    const std::string section = c.section;
    const auto file = folder.write("skin_main.ini", "[" + section + "]\r\n" + c.line + "\r\n");
    const auto fields = reader.readSkinList(file, section, c.key);
    if (section == "BUTTONPOS") {
        SkinLayout layout;
        reader.loadLayout(folder.dir(), layout); // other files missing: read after the main file
        const SkinEntry& e = layout.mainEntries[c.key];
        EXPECT_EQ(e.x, c.entry.x);
        EXPECT_EQ(e.y, c.entry.y);
        EXPECT_EQ(e.width, c.entry.width);
        EXPECT_EQ(e.height, c.entry.height);
        EXPECT_EQ(e.text, c.entry.text);
    } else if (section == "EDIT") {
        folder.write("skin_advance.ini", "[EDIT]\r\n" + std::string(c.line) + "\r\n");
        folder.write("skin_color.ini", "");
        SkinLayout layout;
        reader.loadLayout(folder.dir(), layout);
        EXPECT_EQ(layout.repeatCountEditRect.left, c.rect.left);
        EXPECT_EQ(layout.repeatCountEditRect.top, c.rect.top);
        EXPECT_EQ(layout.repeatCountEditRect.right, c.rect.right);
        EXPECT_EQ(layout.repeatCountEditRect.bottom, c.rect.bottom);
    } else {
        EXPECT_EQ(fields[0], c.function);
    }
    EXPECT_EQ(closes, section == "BUTTONPOS" ? 1 : 0); // the colour file is missing there
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SkinLineTest,
    ::testing::Values(
        LineCase{"TextWithComma",
                 "BUTTONPOS",
                 "12=min,700,8,20,20,-,",
                 12,
                 {700, 8, 20, 20, "-"},
                 {},
                 ""},
        LineCase{"TextWithoutComma",
                 "BUTTONPOS",
                 "12=min,700,8,20,20,-",
                 12,
                 {700, 8, 20, 20, ""},
                 {},
                 ""},
        LineCase{"NoText", "BUTTONPOS", "12=min,700,8,20,20,", 12, {700, 8, 20, 20, ""}, {}, ""},
        LineCase{"BlanksAndSigns",
                 "BUTTONPOS",
                 "5=a, 12, -3,40,20,t,",
                 5,
                 {12, -3, 40, 20, "t"},
                 {},
                 ""},
        LineCase{"TextNotTrimmed",
                 "BUTTONPOS",
                 "5=a,1,2,3,4, 保存 ,",
                 5,
                 {1, 2, 3, 4, " 保存 "},
                 {},
                 ""},
        LineCase{"NonNumeric", "BUTTONPOS", "5=a,x1,2y,,+7,t,", 5, {0, 2, 0, 7, "t"}, {}, ""},
        LineCase{"QuotedValue", "BUTTONPOS", "5=\"a,1,2,3,4,t,\"", 5, {1, 2, 3, 4, "t"}, {}, ""},
        LineCase{"MissingKey", "BUTTONPOS", "6=a,1,2,3,4,t,", 5, {0, 0, 0, 0, ""}, {}, ""},
        LineCase{"EditRect", "EDIT", "3=edit,10,20,100,18,", 3, {}, {10, 20, 110, 38}, ""},
        LineCase{"NameAlone", "FUN_STRING", "12=name", 12, {}, {}, "name"},
        LineCase{"NameWithMore", "FUN_STRING", "12=name,anything", 12, {}, {}, "name"},
        LineCase{"ChineseName", "FUN_STRING", "1=左键,", 1, {}, {}, "左键"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* value;
    std::array<const char*, 7> fields;
    bool tooMany;
};

class SplitSkinValueTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitSkinValueTest, Fields)
{
    bool tooMany = !GetParam().tooMany;
    const auto fields = splitSkinValue(GetParam().value, &tooMany);
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(fields[k], GetParam().fields[k]) << "field " << k;
    EXPECT_EQ(tooMany, GetParam().tooMany);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SplitSkinValueTest,
    ::testing::Values(SplitCase{"", {"", "", "", "", "", "", ""}, false},
                      SplitCase{"whole value", {"whole value", "", "", "", "", "", ""}, false},
                      SplitCase{",", {"", "", "", "", "", "", ""}, false},
                      SplitCase{"a,b", {"a", "", "", "", "", "", ""}, false},
                      SplitCase{"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e", "f", "g"}, false},
                      SplitCase{"a,b,c,d,e,f,", {"a", "b", "c", "d", "e", "f", ""}, false},
                      SplitCase{"a,b,c,d,e,f,g,h", {"a", "b", "c", "d", "e", "f", "g"}, true},
                      SplitCase{",,,,,,,,,", {"", "", "", "", "", "", ""}, true}));

TEST(SkinReader, MoreThanSixCommasIsReportedAndTheFirstFieldsStillCount)
{
    SkinFolder folder;
    RecordingWindow window;
    SkinReader reader(window, [] {});
    const auto file = folder.write("skin_main.ini", "[BUTTONPOS]\n3=apply,10,20,30,40,应用,x,y\n"
                                                    "4=ok,1,2,3,4,t,x\n");
    const auto fields = reader.readSkinList(file, "BUTTONPOS", 3);
    EXPECT_EQ(fields[1], "10");
    EXPECT_EQ(fields[5], "应用");
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], "加载ini错误！");
    reader.readSkinList(file, "BUTTONPOS", 4); // six commas: fine
    EXPECT_EQ(window.messages.size(), 1u);
}

TEST(SkinReader, ValueIsCutTo259CharactersBeforeSplitting)
{
    SkinFolder folder;
    RecordingWindow window;
    SkinReader reader(window, [] {});
    // The seventh comma is character 260: it falls off, so no message and field 6 holds the
    // rest of the first 259 characters.
    const std::string head = "a,1,2,3,4,t,";
    const std::string tail(259 - head.size(), 'z');
    const auto file = folder.write("skin_main.ini", "[BUTTONPOS]\n1=" + head + tail + ",more\n");
    const auto fields = reader.readSkinList(file, "BUTTONPOS", 1);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(fields[6], tail);
    EXPECT_EQ(fields[5], "t");

    // Chinese text counts in characters, not bytes.
    const std::string name(300, 'x');
    std::string chinese;
    for (int i = 0; i < 300; ++i)
        chinese += "键";
    folder.write("skin_main.ini", "[FUN_STRING]\n1=" + chinese + "\n2=" + name + "\n");
    SkinReader fresh(window, [] {});
    EXPECT_EQ(fresh.readSkinList(folder.dir() / "skin_main.ini", "FUN_STRING", 1)[0].size(),
              259u * 3);
    EXPECT_EQ(fresh.readSkinList(folder.dir() / "skin_main.ini", "FUN_STRING", 2)[0].size(), 259u);
}

TEST(SkinReader, MissingFileIsReportedOnceThenEverythingReadsEmpty)
{
    SkinFolder folder;
    RecordingWindow window;
    int closes = 0;
    SkinReader reader(window, [&] { ++closes; });
    folder.write("skin_main.ini", "[BUTTONPOS]\n0=save,1,2,3,4,保存,\n[FUN_STRING]\n1=左键\n");
    folder.write("skin_advance.ini", "[BUTTONPOS]\n0=imp,5,6,7,8,导入,\n");
    folder.write("LBWarning.ini", "[BUTTONPOS]\n0=ok,5,6,7,8,确定,\n");
    // skin_color.ini is missing: it is read after the main file and before the advanced one.
    SkinLayout layout;
    reader.loadLayout(folder.dir(), layout);
    reader.loadWarningLayout(folder.dir(), layout);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], "找不到配置文件");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(reader.missingFileReported());
    EXPECT_EQ(layout.mainEntries[0].text, "保存");
    EXPECT_EQ(layout.functionNames[1], "左键");
    EXPECT_TRUE(layout.functionNames[0].empty());
    EXPECT_EQ(layout.advancedEntries[0].width, 0); // read after the missing file: empty
    EXPECT_TRUE(layout.advancedEntries[0].text.empty());
    EXPECT_EQ(layout.warningEntries[0].width, 0);
    const auto fields = reader.readSkinList(folder.dir() / "skin_main.ini", "BUTTONPOS", 0);
    EXPECT_TRUE(fields[5].empty());
    EXPECT_EQ(closes, 1);
}

TEST(SkinReader, WholeSkinLoadsInOrder)
{
    SkinFolder folder;
    RecordingWindow window;
    SkinReader reader(window, [] {});
    folder.write("skin_main.ini",
                 "[BUTTONPOS]\n79=x,1,1,1,1,last,\n[FUN_STRING]\n54=fifty-four\n0=never\n");
    folder.write("skin_color.ini", "[buttonpos]\n11=led,300,200,100,50,,\n");
    folder.write("skin_advance.ini", "[BUTTONPOS]\n13=t,1,2,3,4,tip,\n[EDIT]\n3=a,1,2,3,4,\n"
                                     "4=b,5,6,7,8,\n1=ignored,9,9,9,9,\n[MACRODISPLAY]\n"
                                     "1=l,10,20,30,40,\n2=e,-5,0,10,10,\n");
    folder.write("LBWarning.ini", "[BUTTONPOS]\n2=msg,10,20,200,30,注意,\n");
    SkinLayout layout;
    reader.loadLayout(folder.dir(), layout);
    reader.loadWarningLayout(folder.dir(), layout);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(layout.mainEntries[79].text, "last");
    EXPECT_EQ(layout.functionNames[54], "fifty-four");
    EXPECT_TRUE(layout.functionNames[0].empty());
    EXPECT_EQ(layout.colorEntries[11].width, 100);
    EXPECT_EQ(layout.advancedEntries[13].text, "tip");
    EXPECT_EQ(layout.repeatCountEditRect.right, 4);
    EXPECT_EQ(layout.macroNameEditRect.bottom, 14);
    EXPECT_EQ(layout.macroListRect.right, 40);
    EXPECT_EQ(layout.eventListRect.left, -5);
    EXPECT_EQ(layout.eventListRect.right, 5);
    EXPECT_EQ(layout.warningEntries[2].text, "注意");
}

TEST(SkinReader, HugeCoordinatesSaturateInsteadOfOverflowing)
{
    SkinFolder folder;
    RecordingWindow window;
    SkinReader reader(window, [] {});
    folder.write("skin_main.ini", "[BUTTONPOS]\n0=a,2147483000,0,99999999999,10,t,\n");
    folder.write("skin_color.ini", "");
    folder.write("skin_advance.ini", "[EDIT]\n3=a,2147483000,0,5000,1,\n");
    SkinLayout layout;
    reader.loadLayout(folder.dir(), layout);
    const SkinEntry& e = layout.mainEntries[0];
    EXPECT_EQ(e.x, 2147483000);
    EXPECT_EQ(static_cast<long long>(e.x) + e.width, 2147483647LL);
    EXPECT_TRUE(e.contains(2147483100, 5));
    EXPECT_EQ(layout.repeatCountEditRect.right, 2147483647);
}
