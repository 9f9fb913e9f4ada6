#include "platform/IniFile.h"

#include "../ScopedEnv.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// UTF-16LE with its byte order mark, from UTF-16 text given as char16_t.
std::string utf16Le(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::size_t buffer;
    std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniReadTest, ReadsLikeTheProfileStringFunctions)
{
    const ReadCase& c = GetParam();
    const IniDocument document = IniDocument::parse(c.file);
    EXPECT_EQ(document.read(c.section, c.key, c.buffer), c.expected);
}

const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87"; // two characters, UTF-8
const std::string kEmoji = "\xF0\x9F\x98\x80";           // one character, two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"SimpleValue", "[Config1]\r\nK1=17\r\n", "Config1", "K1", 5, "17"},
        ReadCase{"NamesIgnoreCase", "[config1]\r\nk1=17\r\n", "CONFIG1", "K1", 5, "17"},
        ReadCase{"MissingSection", "[Config1]\r\nK1=17\r\n", "Config2", "K1", 5, ""},
        ReadCase{"MissingKey", "[Config1]\r\nK1=17\r\n", "Config1", "K2", 5, ""},
        ReadCase{"EmptyFile", "", "Config1", "K1", 5, ""},
        ReadCase{"CutToBufferMinusOne", "[C]\nK1=12345\n", "C", "K1", 5, "1234"},
        ReadCase{"BufferOfOneGivesNothing", "[C]\nK1=12345\n", "C", "K1", 1, ""},
        ReadCase{"CutCountsCharactersNotBytes", "[C]\nK=" + kChinese + "x\n", "C", "K", 3,
                 kChinese},
        ReadCase{"CutNeverSplitsASurrogatePair", "[C]\nK=a" + kEmoji + "\n", "C", "K", 3, "a"},
        ReadCase{"BlanksAroundDropped", "[ C ]\n  K1 \t=  5 x \t\n", "C", "K1", 10, "5 x"},
        ReadCase{"DoubleQuotesRemoved", "[C]\nK=\" a b \"\n", "C", "K", 10, " a b "},
        ReadCase{"SingleQuotesRemoved", "[C]\nK='7'\n", "C", "K", 10, "7"},
        ReadCase{"UnmatchedQuotesKept", "[C]\nK=\"7'\n", "C", "K", 10, "\"7'"},
        ReadCase{"FirstDuplicateKeyWins", "[C]\nK=1\nK=2\n", "C", "K", 5, "1"},
        ReadCase{"FirstDuplicateSectionWins", "[C]\nA=1\n[c]\nA=2\nB=3\n", "C", "B", 5, ""},
        ReadCase{"SemicolonAtLineStartIsComment", "[C]\n;K=1\n  ;K=2\nK=3\n", "C", "K", 5, "3"},
        ReadCase{"NoInlineComments", "[C]\nK=5 ; five\n", "C", "K", 20, "5 ; five"},
        ReadCase{"CarriageReturnEndsLine", "[C]\rA=1\rB=2", "C", "B", 5, "2"},
        ReadCase{"LineWithoutEqualsIsNotKey", "[C]\nK\nK=4\n", "C", "K", 5, "4"},
        ReadCase{"KeysBeforeAnySectionIgnored", "K=1\n[C]\n", "C", "K", 5, ""},
        ReadCase{"EqualsInValueKept", "[C]\nK=a=b\n", "C", "K", 10, "a=b"},
        ReadCase{"Utf8Bom", "\xEF\xBB\xBF[C]\r\nK=9\r\n", "C", "K", 5, "9"},
        ReadCase{"Utf16LeBom", utf16Le(u"[Config1]\r\nK1=\u4E2D42\r\n"), "Config1", "K1", 5,
                 "\xE4\xB8\xAD"
                 "42"},
        ReadCase{"Gb18030", "[C]\r\nK=\xD6\xD0\xCE\xC4\r\n", "C", "K", 10, kChinese},
        ReadCase{"Gb18030SectionName", "[\xC5\xE4\xD6\xC3]\r\nK=1\r\n", "\xE9\x85\x8D\xE7\xBD\xAE",
                 "K", 10, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriteTest, ReplacesInPlaceAndKeepsEverythingElse)
{
    const std::string before = "; comment\r\n[Other]\nX = 1\r\n\r\n[Config1]\r\n k1 = 5\r\n"
                               "K2=6\r\n[Tail]\rY=2";
    IniDocument document = IniDocument::parse(before);
    document.write("CONFIG1", "K1", "17");
    EXPECT_EQ(document.serialize(), "; comment\r\n[Other]\nX = 1\r\n\r\n[Config1]\r\nk1=17\r\n"
                                    "K2=6\r\n[Tail]\rY=2");
}

TEST(IniWriteTest, NewKeyGoesAfterLastKeyOfItsSectionBeforeBlankLines)
{
    IniDocument document = IniDocument::parse("[A]\r\nK1=1\r\n;note\r\n\r\n[B]\r\nZ=0\r\n");
    document.write("a", "K2", "2");
    EXPECT_EQ(document.serialize(), "[A]\r\nK1=1\r\nK2=2\r\n;note\r\n\r\n[B]\r\nZ=0\r\n");

    IniDocument empty = IniDocument::parse("[A]\n;only a comment\n\n\n[B]\n");
    empty.write("A", "K", "v");
    EXPECT_EQ(empty.serialize(), "[A]\n;only a comment\nK=v\r\n\n\n[B]\n");
}

TEST(IniWriteTest, NewSectionGoesAtTheEndWithCrLf)
{
    IniDocument document = IniDocument::parse("[A]\nK=1"); // no line end on the last line
    document.write("Config7", "K1", "3");
    document.write("Config7", "K2", "-4");
    EXPECT_EQ(document.serialize(), "[A]\nK=1\r\n[Config7]\r\nK1=3\r\nK2=-4\r\n");
    EXPECT_EQ(document.read("config7", "k2", 5), "-4");
}

TEST(IniWriteTest, WritesIntoFirstOfDuplicateSections)
{
    IniDocument document = IniDocument::parse("[C]\nA=1\n[C]\nB=2\n");
    document.write("C", "B", "3");
    EXPECT_EQ(document.serialize(), "[C]\nA=1\nB=3\r\n[C]\nB=2\n");
    EXPECT_EQ(document.read("C", "B", 5), "3");
}

TEST(IniWriteTest, RefusesEntriesThatWouldNotReadBack)
{
    IniDocument document = IniDocument::parse("[C]\nA=1\n");
    document.write("C", "A", "2\r\n[Evil]");
    document.write("C\n", "A", "2");
    document.write("C", "A=B", "2");
    document.write("C", ";A", "2");
    document.write("C", "[A", "2");
    document.write("C]", "A", "2");
    EXPECT_EQ(document.serialize(), "[C]\nA=1\n");
}

TEST(IniEncodingTest, WritesBackInTheEncodingRead)
{
    // Untouched lines keep their bytes, new ones are encoded like the file.
    {
        IniDocument document = IniDocument::parse(utf16Le(u"[\u8282]\r\nA=\u503C\r\n"));
        document.write("\xE8\x8A\x82", "B",
                       "\xE5\x80\xBC"
                       "1");
        EXPECT_EQ(document.serialize(), utf16Le(u"[\u8282]\r\nA=\u503C\r\nB=\u503C"
                                                u"1\r\n"));
    }
    {
        const std::string gb = "[C]\r\nA=\xD6\xD0\r\n";
        IniDocument document = IniDocument::parse(gb);
        document.write("C", "B", kChinese);
        EXPECT_EQ(document.serialize(), gb + "B=\xD6\xD0\xCE\xC4\r\n");
    }
    {
        IniDocument document = IniDocument::parse("\xEF\xBB\xBF[C]\n");
        document.write("C", "A", "1");
        EXPECT_EQ(document.serialize(), "\xEF\xBB\xBF[C]\nA=1\r\n");
    }
}

TEST(IniEncodingTest, StrayByteAtTheEndOfUtf16DoesNotShiftNewLines)
{
    IniDocument document = IniDocument::parse(utf16Le(u"[C]\r\nA=1") + "x");
    document.write("C", "B", "2");
    EXPECT_EQ(document.serialize(), utf16Le(u"[C]\r\nA=1\r\nB=2\r\n"));
}

TEST(IniEncodingTest, BytesThatDoNotDecodeSurviveARewrite)
{
    // Not UTF-8 and not valid GB18030 either (0xFF is no lead byte): kept byte for byte.
    const std::string odd = "[C]\r\nA=\xFF\x80\xD6\r\n";
    IniDocument document = IniDocument::parse(odd);
    document.write("C", "B", "1");
    EXPECT_EQ(document.serialize(), odd + "B=1\r\n");
}

// The process number of a process that has ended (the child has been reaped).
pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

class IniSaveTest : public ::testing::Test
{
protected:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kExtraGroup = 4242;

    // Runs body in a child process as the user nobody (group nogroup, also a member of
    // kExtraGroup) and gives its exit status: 0 when body returned true. Root may create files
    // in any folder and give files to anyone, so what an ordinary user may not do is tried as one.
    static int runAsNobody(const std::function<bool()>& body)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const gid_t groups[] = {kExtraGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(2);
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    static struct stat statOf(const std::filesystem::path& file)
    {
        struct stat info {
        };
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info;
    }

    std::ptrdiff_t entries() const
    {
        return std::distance(std::filesystem::directory_iterator(dir.path()), {});
    }

    // Recovery copies (and their temporary files) in the state folder.
    std::ptrdiff_t recoveryFiles() const
    {
        std::error_code error;
        return std::distance(std::filesystem::directory_iterator(stateHome / "virevur", error), {});
    }

    TempDir dir;
    // In-place saves keep their recovery copies here, not in the home of whoever runs the tests.
    TempDir stateHome;
    test::ScopedEnv stateEnv{"XDG_STATE_HOME", stateHome.path().c_str()};
};

TEST_F(IniSaveTest, SaveCreatesAndReplacesFilesWithoutLeftovers)
{
    const auto file = dir / "config.ini";
    EXPECT_TRUE(writeProfileString(file, "Init", "CurConfig", "3"));
    EXPECT_EQ(readBytes(file), "[Init]\r\nCurConfig=3\r\n");
    EXPECT_EQ(readProfileString(file, "init", "curconfig", 5), "3");
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(writeProfileString(file, "Init", "CurConfig", "4"));
    EXPECT_EQ(readProfileString(file, "Init", "CurConfig", 5), "4");
    struct stat info {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(IniSaveTest, FailedSaveLeavesTheOldFileByteForByte)
{
    // A missing folder, a read-only file, and a folder standing where the file should be.
    EXPECT_FALSE(writeProfileString(dir / "missing/config.ini", "C", "K", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    const auto readOnly = dir / "readonly.ini";
    const std::string old = "[C]\nK=0\n; keep me\n";
    writeBytes(readOnly, old);
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_FALSE(writeProfileString(readOnly, "C", "K", "1"));
    EXPECT_EQ(readBytes(readOnly), old);

    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_FALSE(writeProfileString(dir / "folder.ini", "C", "K", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The file may be written but its folder may not (a shared installation): no temporary file can
// be made there, so the file is rewritten where it stands, keeping its owner and mode.
TEST_F(IniSaveTest, WritableFileInAFolderThatIsNotIsRewrittenInPlace)
{
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    ::chmod(file.c_str(), 0664);
    const auto save = [&] { return writeProfileString(file, "C", "K", "1"); };
    if (::geteuid() == 0) {
        // The test folder belongs to root and is closed to others; nobody owns only the file
        // (and its own state folder).
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(stateHome.path().c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(runAsNobody(save), 0);
    } else {
        ::chmod(dir.path().c_str(), 0555);
        EXPECT_TRUE(save());
        ::chmod(dir.path().c_str(), 0755);
    }
    EXPECT_EQ(readBytes(file), "[C]\r\nK=1\r\n");
    const struct stat info = statOf(file);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? kNobody : ::geteuid());
    EXPECT_EQ(entries(), 1) << "no temporary file left behind";
    EXPECT_EQ(recoveryFiles(), 0) << "the recovery copy is gone once the file is written";
}

// Every name of a hard-linked file shows the new settings: the file is rewritten, not replaced.
TEST_F(IniSaveTest, HardLinkedFileStaysOneFile)
{
    const auto file = dir / "config.ini";
    const auto other = dir / "other-name.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    std::filesystem::create_hard_link(file, other);
    const ino_t inode = statOf(file).st_ino;
    EXPECT_TRUE(writeProfileString(file, "C", "K", "1"));
    EXPECT_EQ(readBytes(other), "[C]\r\nK=1\r\n");
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(recoveryFiles(), 0);
}

// Without a recovery copy an in-place rewrite could be cut by a kill: it is not started.
TEST_F(IniSaveTest, InPlaceSaveWithoutAStateFolderLeavesTheFileAsItWas)
{
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    std::filesystem::create_hard_link(file, dir / "other-name.ini");
    writeBytes(stateHome / "not-a-folder", "");
    const test::ScopedEnv blocked("XDG_STATE_HOME", (stateHome / "not-a-folder").c_str());
    EXPECT_FALSE(writeProfileString(file, "C", "K", "1"));
    EXPECT_EQ(readBytes(file), "[C]\r\nK=0\r\n");
}

// A save killed between linking its file to the data file's name and removing its temporary
// name leaves a second link under that temporary name; the next save clears it first and so
// replaces the file as usual instead of taking the in-place path for good.
TEST_F(IniSaveTest, ALinkLeftUnderATemporaryNameIsClearedBeforeTheLinksAreCounted)
{
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    const auto leftover = dir / IniDocument::temporaryName("config.ini", endedProcess(), 0);
    std::filesystem::create_hard_link(file, leftover);
    const ino_t inode = statOf(file).st_ino;
    EXPECT_TRUE(writeProfileString(file, "C", "K", "1"));
    EXPECT_EQ(readBytes(file), "[C]\r\nK=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_NE(statOf(file).st_ino, inode) << "replaced, not rewritten";
    EXPECT_EQ(statOf(file).st_nlink, 1u);
    EXPECT_EQ(entries(), 1);
}

// An older version's first start could leave such a link under a name of its own. Whose it is
// cannot be told, so it stays; the saves keep going in place and keep the file whole.
TEST_F(IniSaveTest, AnOlderSeedingsSecondLinkIsKeptAndSavesStayInPlace)
{
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    const auto leftover = dir / ".config.ini.4242.0.tmp";
    std::filesystem::create_hard_link(file, leftover);
    EXPECT_TRUE(writeProfileString(file, "C", "K", "1"));
    EXPECT_EQ(readBytes(leftover), "[C]\r\nK=1\r\n");
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(recoveryFiles(), 0);
}

// A replaced file keeps its mode, and its owner and group as far as the saving user may set
// them: root keeps both; an ordinary user cannot give the file away but keeps its group.
TEST_F(IniSaveTest, ReplacementKeepsOwnerAndGroupWherePermitted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing files to other users needs root";
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    ::chmod(dir.path().c_str(), 0777);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kExtraGroup), 0);
    ::chmod(file.c_str(), 0660);
    EXPECT_TRUE(writeProfileString(file, "C", "K", "1"));
    struct stat info = statOf(file);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kExtraGroup);
    EXPECT_EQ(info.st_mode & 07777, 0660u);

    ASSERT_EQ(::chown(file.c_str(), 0, kExtraGroup), 0);
    EXPECT_EQ(runAsNobody([&] { return writeProfileString(file, "C", "K", "2"); }), 0);
    EXPECT_EQ(readBytes(file), "[C]\r\nK=2\r\n");
    info = statOf(file);
    EXPECT_EQ(info.st_gid, kExtraGroup);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(entries(), 1);
}

// A writer killed before its rename leaves its temporary file; the next save of the same file
// removes it, and leaves alone what belongs to a live writer, another machine or another file.
TEST_F(IniSaveTest, SaveRemovesTheTemporaryFilesOfEndedWritersOfTheSameFile)
{
    const auto file = dir / "config.ini";
    writeBytes(file, "[C]\r\nK=0\r\n");
    const std::string stale = IniDocument::temporaryName("config.ini", endedProcess(), 0);
    const std::string staleToo = IniDocument::temporaryName("config.ini", endedProcess(), 7);
    const std::string live = IniDocument::temporaryName("config.ini", ::getppid(), 0);
    const std::string own = IniDocument::temporaryName("config.ini", ::getpid(), 99);
    const std::string otherFile = IniDocument::temporaryName("Macro.dat", endedProcess(), 0);
    const std::string otherHost = ".config.ini.elsewhere.1.0.tmp";
    for (const std::string& name : {stale, staleToo, live, own, otherFile, otherHost})
        writeBytes(dir / name, "half a file");

    EXPECT_TRUE(writeProfileString(file, "C", "K", "1"));
    EXPECT_EQ(readBytes(file), "[C]\r\nK=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / stale));
    EXPECT_FALSE(std::filesystem::exists(dir / staleToo));
    for (const std::string& name : {live, own, otherFile, otherHost})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_EQ(entries(), 5);
}

TEST(IniTemporaryNameTest, NamesTheWriterOfItsOwnFileOnly)
{
    const std::string name = IniDocument::temporaryName("config.ini", 4321, 12);
    EXPECT_TRUE(name.starts_with(".config.ini."));
    EXPECT_TRUE(name.ends_with(".4321.12.tmp"));
    EXPECT_EQ(IniDocument::temporaryWriter(name, "config.ini"), 4321);
    EXPECT_EQ(IniDocument::temporaryWriter(name, "config"), std::nullopt);
    EXPECT_EQ(IniDocument::temporaryWriter(name, "onfig.ini"), std::nullopt);
    const std::string host = name.substr(12, name.size() - 12 - std::string(".4321.12.tmp").size());
    for (const std::string& bad : std::vector<std::string>{
             "config.ini", ".config.ini.tmp", ".config.ini." + host + ".tmp",
             ".config.ini." + host + ".12.tmp", ".config.ini." + host + ".x1.2.tmp",
             ".config.ini." + host + ".1.2.tmp.swp", ".config.ini." + host + ".-1.2.tmp"})
        EXPECT_EQ(IniDocument::temporaryWriter(bad, "config.ini"), std::nullopt) << bad;
}

TEST_F(IniSaveTest, SaveThroughASymbolicLinkKeepsTheLink)
{
    const auto real = dir / "real.ini";
    const auto link = dir / "link.ini";
    writeBytes(real, "[C]\r\nK=0\r\n");
    std::filesystem::create_symlink(real, link);
    EXPECT_TRUE(writeProfileString(link, "C", "K", "5"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[C]\r\nK=5\r\n");
}

} // namespace
} // namespace virevur
