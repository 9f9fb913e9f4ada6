// The INI store's file handling where Windows and POSIX systems differ: names from UTF-8 text,
// saves over an existing file, line ends kept byte for byte, GB18030 without the system's code
// page. Runs on Linux and, cross-built, under Wine.
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace virevur
{
namespace
{

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Utf8PathTest, ChineseNamesRoundTripAndNameTheFileOnDisk)
{
    TempDir dir;
    const fs::path folder = dir.path() / pathFromUtf8("配置 文件");
    fs::create_directory(folder);
    const fs::path file = folder / pathFromUtf8("导出.ini");
    EXPECT_EQ(utf8FromPath(file.filename()), "导出.ini");
    ASSERT_TRUE(writeProfileString(file, "Config7", "K1", "连发"));
    EXPECT_EQ(readProfileString(file, "Config7", "K1", 64), "连发");
    // One file, under the very name asked for: no temporary left, no name in another encoding.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"导出.ini"});
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"配置 文件"});
}

TEST(IniSaveTest, ASecondSaveReplacesTheFirstAndLeavesNothingBeside)
{
    TempDir dir;
    const fs::path file = dir / "config.ini";
    ASSERT_TRUE(writeProfileString(file, "Init", "CurConfig", "1"));
    ASSERT_TRUE(writeProfileString(file, "Init", "CurConfig", "2"));
    ASSERT_TRUE(writeProfileString(file, "Config1", "K1", "5"));
    EXPECT_EQ(readBytes(file), "[Init]\r\nCurConfig=2\r\n[Config1]\r\nK1=5\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"config.ini"});
}

TEST(IniSaveTest, LineEndsStayByteForByte)
{
    TempDir dir;
    const fs::path file = dir / "mixed.ini";
    // CR LF, LF alone and a lone CR, as an edited file may hold them; and a blank CR LF line.
    writeBytes(file, "[A]\r\nX=1\r\n\r\n[B]\nY=2\rZ=3\r\n");
    ASSERT_TRUE(writeProfileString(file, "B", "Y", "4"));
    EXPECT_EQ(readBytes(file), "[A]\r\nX=1\r\n\r\n[B]\nY=4\rZ=3\r\n");
}

TEST(IniSaveTest, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    TempDir dir;
    const fs::path file = dir / "config.ini";
    writeBytes(file, "[Init]\r\nCurConfig=1\r\n");
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(writeProfileString(file, "Init", "CurConfig", "2"));
    EXPECT_EQ(readBytes(file), "[Init]\r\nCurConfig=1\r\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"config.ini"});
}

struct Gb18030Case {
    const char* name;
    std::string bytes; // GB18030
    std::string text;  // UTF-8
};

void PrintTo(const Gb18030Case& c, std::ostream* out)
{
    *out << c.name;
}

class Gb18030Test : public ::testing::TestWithParam<Gb18030Case>
{
};

// Each case decodes to the text, and the text written back gives the same bytes.
TEST_P(Gb18030Test, DecodesAndEncodesTheSameBytes)
{
    const Gb18030Case& c = GetParam();
    // 0xFF makes the file no UTF-8, so that it is read as GB18030 whatever the case holds.
    const std::string file = "[S]\r\nOld=\xFF\r\nK=" + c.bytes + "\r\n";
    IniDocument document = IniDocument::parse(file);
    EXPECT_EQ(document.read("S", "K", 256), c.text);
    document.write("S", "N", c.text);
    EXPECT_EQ(document.serialize(), file + "N=" + c.bytes + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Gb18030Test,
    ::testing::Values(
        Gb18030Case{"TwoByte", "\xC1\xAC\xB7\xA2", "连发"},
        Gb18030Case{"TwoByteSymbols", "\xA1\xFA\xA1\xFB\xA1\xFC\xA1\xFD", "→←↑↓"},
        Gb18030Case{"FourByteBmp", "\x81\x30\x81\x30", "\xC2\x80"},         // U+0080
        Gb18030Case{"FourByteBmpLate", "\x84\x31\xA4\x39", "\xEF\xBF\xBF"}, // U+FFFF
        Gb18030Case{"EuroSign", "\xA2\xE3", "€"},
        Gb18030Case{"Supplementary", "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},      // U+10000
        Gb18030Case{"LastSupplementary", "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"}), // U+10FFFF
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> splitOnSpaces(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1)
        parts.push_back(text.substr(start, space - start));
    return parts;
}

TEST(Gb18030TableTest, EveryTwoByteCodeRoundTrips)
{
    // Over the whole table: each two-byte code decodes to a character that encodes to that code
    // again. One line of all codes, each followed by a space (0x20 is no byte of any code).
    std::vector<std::string> codes;
    std::string line;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
            line += codes.back() + ' ';
        }
    }
    IniDocument document = IniDocument::parse("[S]\r\nK=" + line + "\r\n");
    const std::string text = document.read("S", "K", 1 << 20);
    document.write("S", "K", text + ' ');
    const std::string written = document.serialize();
    const std::string prefix = "[S]\r\nK=";
    ASSERT_TRUE(written.starts_with(prefix));
    const std::vector<std::string> decoded = splitOnSpaces(text + ' ');
    const std::vector<std::string> encoded = splitOnSpaces(written.substr(prefix.size()));
    ASSERT_EQ(decoded.size(), codes.size());
    ASSERT_EQ(encoded.size(), codes.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < codes.size() && mismatches < 10; ++i) {
        if (decoded[i] == "\xEF\xBF\xBD" || encoded[i] != codes[i]) {
            ++mismatches;
            ADD_FAILURE() << "code " << ::testing::PrintToString(codes[i]) << " decodes to "
                          << ::testing::PrintToString(decoded[i]) << ", which encodes to "
                          << ::testing::PrintToString(encoded[i]);
        }
    }
}

TEST(Gb18030TableTest, WhatDoesNotDecodeCostsOneByte)
{
    // 0x80 and 0xFF lead nothing; a lead byte at the end is cut short; 0x81 0x30 0x20 is no
    // four-byte code.
    const IniDocument document = IniDocument::parse("[S]\r\nK=a\x80"
                                                    "b\xFF"
                                                    "c\x81\x30 d\x81\r\n");
    EXPECT_EQ(document.read("S", "K", 256), "a\xEF\xBF\xBD"
                                            "b\xEF\xBF\xBD"
                                            "c\xEF\xBF\xBD"
                                            "0 d\xEF\xBF\xBD");
}

TEST(SteadyClockTest, SleepUntilNeverReturnsBeforeItsDeadline)
{
    SteadyClock clock;
    for (int i = 0; i < 200; ++i) {
        const Clock::TimePoint deadline = clock.now() + std::chrono::microseconds(300 + 7 * i);
        clock.sleepUntil(deadline);
        ASSERT_GE(clock.now(), deadline) << "wait " << i;
    }
}

} // namespace
} // namespace virevur
