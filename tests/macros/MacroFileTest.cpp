#include "macros/MacroFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

// A record with every byte set, the last field included, and a name behind whose terminator
// old bytes remain.
MacroRecord fullRecord(std::uint8_t seed)
{
    std::array<std::uint8_t, MacroRecord::kSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    MacroRecord record = MacroRecord::fromBytes(bytes);
    record.setName(u"宏AB");
    return record;
}

class MacroFileTest : public ::testing::Test
{
protected:
    void fillTable(int count)
    {
        for (int i = 0; i < count; ++i) {
            table.addMacro(u"m" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
            table.setRecord(i, fullRecord(static_cast<std::uint8_t>(i * 31)));
        }
    }

    test::TempDir dir;
    MacroTable table;
    RecordingWindowPort window;
};

TEST_F(MacroFileTest, RecordEncodingPutsEachEventsBytesTogether)
{
    MacroRecord record;
    record.setName(u"AB");
    record.repeatMode = 1;
    record.setRepeatCount(300);
    record.eventCount = 2;
    record.setEvent(0, {65, 1, 0x0107});
    record.setEvent(254, {240, 2, 42});
    const std::string value = encodeMacroRecord(record);
    ASSERT_EQ(value.size(), 3192u);
    EXPECT_EQ(value.substr(0, 18), "065000066000000000");
    EXPECT_EQ(value.substr(3 * 40, 12), "001044001002");             // mode, count 300, events
    EXPECT_EQ(value.substr(3 * 44, 12), "065001007001");             // event 0
    EXPECT_EQ(value.substr(3 * (44 + 4 * 254), 12), "240002042000"); // event 254, the last field
    EXPECT_EQ(decodeMacroRecord(value), record);
}

TEST_F(MacroFileTest, DecodingIsLenient)
{
    struct Case {
        std::string value;
        std::uint8_t byte0;
        std::uint8_t byte1;
    };
    const Case cases[] = {
        {"300", 44, 0},                         // low 8 bits
        {"0650", 65, 0},                        // a short second field
        {"06", 6, 0},                           // a short first field
        {"x12 7-12", 0, 7},                     // non-numeric, leading blank
        {"", 0, 0},         {"-01256", 255, 0}, // sign: -1 keeps its low 8 bits; 256 becomes 0
    };
    for (const auto& c : cases) {
        const auto bytes = decodeMacroRecord(c.value).toBytes();
        EXPECT_EQ(bytes[0], c.byte0) << c.value;
        EXPECT_EQ(bytes[1], c.byte1) << c.value;
        EXPECT_EQ(bytes[1063], 0);
    }
}

// A field is three characters of the file's text: a character outside ASCII, one UTF-8 byte or
// four, spoils only its own field and never shifts the fields after it.
TEST_F(MacroFileTest, FieldsAreCutByCharacterNotByByte)
{
    struct Case {
        const char* name;
        std::string value;
        std::array<std::uint8_t, 3> bytes; // record bytes 0..2
    };
    const Case cases[] = {
        {"two-byte character", "\u00E965066077", {0, 66, 77}},
        {"three-byte characters", "\u4E2D\u65871042007", {0, 42, 7}},
        {"surrogate pair", "\U0001F6001042007", {0, 42, 7}},
        {"pair across two fields", "12\U0001F60045007", {12, 0, 7}},
        {"byte that does not decode", std::string{'\xFF'} + "65066077", {0, 66, 77}},
        {"character after digits", "1\u00E9 042007", {1, 42, 7}},
    };
    for (const auto& c : cases) {
        const auto bytes = decodeMacroRecord(c.value).toBytes();
        EXPECT_EQ((std::array<std::uint8_t, 3>{bytes[0], bytes[1], bytes[2]}), c.bytes) << c.name;
    }
}

// The same through the file, in each encoding the reader accepts: a damaged field in the name
// reads as 0 and every other byte of the record, the last event included, comes back.
TEST_F(MacroFileTest, DamagedFieldInAFileSpoilsOnlyItself)
{
    struct Case {
        const char* name;
        std::string damage; // "中12" in the file's encoding
        bool utf16;
    };
    const Case cases[] = {
        {"UTF-8", "\u4E2D12", false},
        {"GB18030", std::string{'\xD6', '\xD0', '1', '2'}, false},
        {"UTF-16", std::string{'\x2D', '\x4E', '1', '\0', '2', '\0'}, true},
    };
    const auto widened = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii)
            out += {c, '\0'};
        return out;
    };
    const MacroRecord record = fullRecord(5);
    const std::string value = encodeMacroRecord(record);
    // Field 4 (the third name code unit's low byte) is replaced.
    const std::string head = "[Macros]\r\nmacroNum=1\r\n0=" + value.substr(0, 3 * 4);
    const std::string tail = value.substr(3 * 5) + "\r\n";
    for (const auto& c : cases) {
        const auto file = dir / "damaged.dat";
        test::writeBytes(file, c.utf16 ? "\xFF\xFE" + widened(head) + c.damage + widened(tail)
                                       : head + c.damage + tail);
        MacroTable loaded;
        loadMacroFile(loaded, file, window);
        ASSERT_EQ(loaded.macroCount(), 1) << c.name;
        auto expected = record.toBytes();
        expected[4] = 0;
        EXPECT_EQ(loaded.record(0).toBytes(), expected) << c.name;
    }
}

TEST_F(MacroFileTest, RoundTripReproducesEveryByteInFieldOrder)
{
    fillTable(3);
    const auto file = dir / "Macro.dat";
    ASSERT_TRUE(saveMacroFile(table, file));
    const std::string text = test::readBytes(file);
    EXPECT_EQ(text.rfind("[Macros]\r\nmacroNum=3\r\n0=", 0), 0u) << text.substr(0, 40);
    EXPECT_LT(text.find("\r\n1="), text.find("\r\n2="));

    MacroTable loaded;
    EXPECT_TRUE(loadMacroFile(loaded, file, window));
    EXPECT_EQ(loaded.macroCount(), 3);
    EXPECT_EQ(loaded.currentMacro(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.record(i).toBytes(), table.record(i).toBytes()) << i;
    EXPECT_TRUE(window.messages().empty());
}

TEST_F(MacroFileTest, ShorterSaveLeavesStaleKeysThatLoadingIgnores)
{
    const auto file = dir / "Macro.dat";
    test::writeBytes(file, "[Other]\r\nkeep=1\r\n");
    fillTable(5);
    saveMacroFile(table, file);
    table.deleteMacro(4);
    table.deleteMacro(3);
    table.deleteMacro(2);
    saveMacroFile(table, file);
    const std::string text = test::readBytes(file);
    EXPECT_NE(text.find("macroNum=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n4="), std::string::npos);
    EXPECT_NE(text.find("[Other]\r\nkeep=1\r\n"), std::string::npos);

    MacroTable loaded;
    loadMacroFile(loaded, file, window);
    EXPECT_EQ(loaded.macroCount(), 2);
    EXPECT_FALSE(loaded.macroForFunctionCode(43));
}

TEST_F(MacroFileTest, EmptyTableWritesOnlyTheCount)
{
    const auto file = dir / "Macro.dat";
    saveMacroFile(table, file);
    EXPECT_EQ(test::readBytes(file), "[Macros]\r\nmacroNum=0\r\n");
}

TEST_F(MacroFileTest, MissingFileIsReportedAndEmptiesTheTable)
{
    fillTable(2);
    const MacroRecord before = table.record(1);
    EXPECT_FALSE(loadMacroFile(table, dir / "absent.dat", window));
    EXPECT_EQ(window.messages(), std::vector<std::string>{"找不到配置文件"});
    EXPECT_EQ(table.macroCount(), 0);
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(table.record(1), before) << "the slots keep their contents";
}

TEST_F(MacroFileTest, CountIsReadFromTwoCharactersAndClamped)
{
    struct Case {
        const char* count;
        int expected;
    };
    const Case cases[] = {{"3", 3},  {"12", 12}, {"99", 12}, {"123", 12} /* "12" */,
                          {"-4", 0}, {"x", 0},   {" 7", 7}};
    for (const auto& c : cases) {
        const auto file = dir / "count.dat";
        test::writeBytes(file,
                         std::string("[macros]\r\nMACRONUM=") + c.count + "\r\n0=065\r\n1=066\r\n");
        MacroTable loaded;
        loadMacroFile(loaded, file, window);
        EXPECT_EQ(loaded.macroCount(), c.expected) << c.count;
    }
    // Count 3 with keys 0 and 1 only: the third macro is all zeros.
    test::writeBytes(dir / "three.dat", "[Macros]\r\nmacroNum=3\r\n0=065\r\n1=066\r\n");
    MacroTable loaded;
    loaded.setRecord(2, fullRecord(9));
    loadMacroFile(loaded, dir / "three.dat", window);
    EXPECT_EQ(loaded.record(2), MacroRecord{});
    EXPECT_EQ(loaded.record(1).name(), u"B");
}

TEST_F(MacroFileTest, RestoreLoadsTheDefaultsAndSavesTheWorkingFile)
{
    fillTable(1);
    const auto defaults = dir / "defMacro.dat";
    saveMacroFile(table, defaults);
    MacroTable working;
    int refreshed = 0;
    restoreDefaultMacros(working, defaults, dir / "Macro.dat", window, [&] { ++refreshed; });
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(working.macroCount(), 1);
    EXPECT_EQ(test::readBytes(dir / "Macro.dat"), test::readBytes(defaults));

    // Importing changes the table only.
    const std::string before = test::readBytes(dir / "Macro.dat");
    importMacros(working, defaults, window);
    EXPECT_EQ(test::readBytes(dir / "Macro.dat"), before);
}

} // namespace
} // namespace virevur
