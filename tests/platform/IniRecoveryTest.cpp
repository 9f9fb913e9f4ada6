// The recovery copies of in-place saves: what a load decides for each copy it can find, and what
// it then does to the file, the copy and standard error. Runs on Linux and, cross-built, under
// Wine; what needs POSIX files (pipes, modes, symbolic links) runs on Linux only.
#include "platform/IniRecovery.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"

#include "../ScopedEnv.h"
#include "../TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace virevur
{
namespace
{

using test::readBytes;
using test::TempDir;
using test::writeBytes;
using namespace std::string_literals;

const std::string kPath = "/home/user/.config/virevur/config.ini";
constexpr std::uint64_t kInode = 4711;
const std::string kOld = "[Init]\r\nCurConfig=1\r\n[Config1]\r\nK1=1\r\nK2=3\r\n";
const std::string kNew = "[Init]\r\nCurConfig=1\r\n[Config1]\r\nK1=1\r\nK2=31\r\nLED_STATUS=2\r\n";

RecoveryCopy copyOf(const std::string& path, const std::string& old, const std::string& text)
{
    RecoveryCopy copy;
    copy.path = path;
    copy.inode = kInode;
    copy.oldKnown = true;
    copy.oldSize = old.size();
    copy.oldDigest = recoveryDigest(old);
    copy.text = text;
    return copy;
}

// The number a load compares with the copy's (the inode, or the file index on Windows).
std::uint64_t numberOf(const std::filesystem::path& file)
{
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.valid() ? fileNumber(fd.get()) : 0;
}

// The value of an environment variable naming a folder, as the C library takes it.
std::string envValue(const std::filesystem::path& folder)
{
    return folder.string();
}

std::string copyBytes()
{
    return copyOf(kPath, kOld, kNew).serialize();
}

struct DecisionCase {
    const char* name;
    std::string copy;
    std::uint64_t inode;
    std::string file;
    RecoveryAction expected;
};

void PrintTo(const DecisionCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveryDecisionTest : public ::testing::TestWithParam<DecisionCase>
{
};

TEST_P(RecoveryDecisionTest, DecidesFromTheCopyAndTheFileAsTheyAre)
{
    const DecisionCase& c = GetParam();
    EXPECT_EQ(decideRecovery(c.copy, kPath, c.inode, c.file), c.expected);
}

std::string flipped(std::string bytes, std::size_t fromEnd)
{
    bytes[bytes.size() - fromEnd] ^= 0x01;
    return bytes;
}

RecoveryCopy withoutOld()
{
    RecoveryCopy copy = copyOf(kPath, kOld, kNew);
    copy.oldKnown = false;
    return copy;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryDecisionTest,
    ::testing::Values(
        // The file already holds the new text: the writer got as far as its flush.
        DecisionCase{"CopyMatches", copyBytes(), kInode, kNew, RecoveryAction::RemoveCompleted},
        // The writer was killed after its copy was on disk: before the truncation, right after
        // it, in the middle of the write.
        DecisionCase{"CopyNewerFileOld", copyBytes(), kInode, kOld, RecoveryAction::FinishSave},
        DecisionCase{"CopyNewerFileEmpty", copyBytes(), kInode, "", RecoveryAction::FinishSave},
        DecisionCase{"CopyNewerFileCut", copyBytes(), kInode, kNew.substr(0, 30),
                     RecoveryAction::FinishSave},
        DecisionCase{"CopyNewerOldTextUnknown", withoutOld().serialize(), kInode, kNew.substr(0, 1),
                     RecoveryAction::FinishSave},
        // Without the old text's digest, the old text cannot be told from another writer's.
        DecisionCase{"OldTextUnknownFileOld", withoutOld().serialize(), kInode, kOld,
                     RecoveryAction::DiscardSuperseded},
        // The copy's name was taken by the copy of another path.
        DecisionCase{"CopyForAnotherFile",
                     copyOf("/home/user/.config/virevur/Macro.dat", kOld, kNew).serialize(), kInode,
                     "", RecoveryAction::LeaveForOtherFile},
        DecisionCase{"CopyForAFileOfTheSameNameElsewhere",
                     copyOf("/tmp/config.ini", kOld, kNew).serialize(), kInode, "",
                     RecoveryAction::LeaveForOtherFile},
        // Since the interrupted save the file was replaced (a new inode), or rewritten by
        // someone else: their text is newer than the copy's.
        DecisionCase{"FileReplaced", copyBytes(), kInode + 1, "",
                     RecoveryAction::DiscardSuperseded},
        DecisionCase{"FileRewrittenByAnotherWriter", copyBytes(), kInode,
                     "[Init]\r\nCurConfig=4\r\n", RecoveryAction::DiscardSuperseded},
        DecisionCase{"FileLongerThanTheNewText", copyBytes(), kInode, kNew + "[X]\r\n",
                     RecoveryAction::DiscardSuperseded},
        // A copy that is not whole or not what was written is never applied, whatever the file.
        DecisionCase{"CopyCutShort", copyBytes().substr(0, copyBytes().size() - 1), kInode, "",
                     RecoveryAction::DiscardDamaged},
        DecisionCase{"CopyCutInItsHeader", copyBytes().substr(0, 30), kInode, "",
                     RecoveryAction::DiscardDamaged},
        DecisionCase{"CopyTextChanged", flipped(copyBytes(), 5), kInode, "",
                     RecoveryAction::DiscardDamaged},
        DecisionCase{"CopyGrown", copyBytes() + "K9=1\r\n", kInode, "",
                     RecoveryAction::DiscardDamaged},
        DecisionCase{"CopyEmpty", "", kInode, "", RecoveryAction::DiscardDamaged},
        // A path length past the end of the copy, up to the largest number: nothing is read
        // beyond the copy's bytes.
        DecisionCase{"CopyPathLongerThanTheCopy",
                     "virevur recovery copy 1\npath 18446744073709551615\npath 1\r\n", kInode, "",
                     RecoveryAction::DiscardDamaged},
        DecisionCase{"CopyOfSomethingElse", "[Init]\r\nCurConfig=1\r\n", kInode, "",
                     RecoveryAction::DiscardDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryCopyTest, ReadsBackWhatWasWrittenWhateverThePathHolds)
{
    RecoveryCopy copy = copyOf("/odd\nname with spaces/\xE9\x85\x8D.ini", kOld, kNew + "\0x"s);
    const auto back = RecoveryCopy::parse(copy.serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->path, copy.path);
    EXPECT_EQ(back->inode, copy.inode);
    EXPECT_EQ(back->oldKnown, true);
    EXPECT_EQ(back->oldSize, copy.oldSize);
    EXPECT_EQ(back->oldDigest, copy.oldDigest);
    EXPECT_EQ(back->text, copy.text);
}

TEST(RecoveryCopyTest, EachFileHasACopyOfItsOwn)
{
    const std::string config = recoveryCopyName("/home/a/.config/virevur/config.ini");
    EXPECT_TRUE(config.starts_with("config.ini.")) << config;
    EXPECT_TRUE(config.ends_with(".recovery")) << config;
    EXPECT_NE(config, recoveryCopyName("/home/b/.config/virevur/config.ini"));
    EXPECT_NE(config, recoveryCopyName("/home/a/.config/virevur/Macro.dat"));
    EXPECT_EQ(recoveryCopyName("/x/a b/\xE9\x85\x8D\n.ini").find_first_of(" \n/\xE9"),
              std::string::npos);
}

#ifdef _WIN32
TEST(RecoveryFolderTest, IsInTheLocalApplicationData)
{
    {
        const test::ScopedEnv local("LOCALAPPDATA", "C:\\Users\\someone\\AppData\\Local");
        EXPECT_EQ(recoveryFolder(), std::filesystem::path(L"C:\\Users\\someone\\AppData\\Local") /
                                        L"Virevur" / L"recovery");
    }
    const test::ScopedEnv unset("LOCALAPPDATA", nullptr);
    EXPECT_EQ(recoveryFolder(), std::filesystem::path()) << "no copies rather than copies anywhere";
}
#else
TEST(RecoveryFolderTest, FollowsTheXdgStateVariableThenTheHomeFolder)
{
    {
        const test::ScopedEnv state("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(recoveryFolder(), "/var/state/virevur");
    }
    const test::ScopedEnv home("HOME", "/home/someone");
    for (const char* ignored : {"", "relative/state"}) {
        const test::ScopedEnv state("XDG_STATE_HOME", ignored);
        EXPECT_EQ(recoveryFolder(), "/home/someone/.local/state/virevur") << ignored;
    }
}
#endif

// A load of a data file with a recovery copy lying in wait, as a killed writer leaves it.
class RecoveryLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder());
        writeBytes(file, kOld);
    }

    std::filesystem::path folder() const { return recoveryFolder(); }
    std::filesystem::path copyPathOf(const std::filesystem::path& data) const
    {
        return folder() / recoveryCopyName(std::filesystem::canonical(data));
    }
    // The copy a writer makes before it rewrites data from old to text.
    std::filesystem::path writeCopy(const std::filesystem::path& data, const std::string& old,
                                    const std::string& text)
    {
        RecoveryCopy copy = copyOf(utf8FromPath(std::filesystem::canonical(data)), old, text);
        copy.inode = numberOf(data);
        const auto copyPath = copyPathOf(data);
        writeBytes(copyPath, copy.serialize());
        return copyPath;
    }
    // The copy of a save of file from kOld to kNew, with the file as the writer left it.
    std::filesystem::path interrupt(const std::string& fileNow)
    {
        const auto copyPath = writeCopy(file, kOld, kNew);
        writeBytes(file, fileNow); // the same inode: writeBytes truncates
        return copyPath;
    }
    // What loads print on standard error.
    std::string loadTwice(std::string& loaded)
    {
        ::testing::internal::CaptureStderr();
        loaded = IniDocument::load(file).serialize();
        const std::string again = IniDocument::load(file).serialize();
        EXPECT_EQ(again, loaded) << "the second load reads the same";
        return ::testing::internal::GetCapturedStderr();
    }

    TempDir dir;
    TempDir stateHome;
#ifdef _WIN32
    test::ScopedEnv stateEnv{"LOCALAPPDATA", envValue(stateHome.path()).c_str()};
#else
    test::ScopedEnv stateEnv{"XDG_STATE_HOME", envValue(stateHome.path()).c_str()};
#endif
    std::filesystem::path file = dir / "config.ini";
};

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(RecoveryLoadTest, LoadFinishesACutSaveFromTheCopyAndSaysSoOnce)
{
    for (const std::string& left : {std::string(), kNew.substr(0, 17), kOld}) {
        const auto copyPath = interrupt(left);
        std::string loaded;
        const std::string said = loadTwice(loaded);
        EXPECT_EQ(loaded, kNew);
        EXPECT_EQ(readBytes(file), kNew);
        EXPECT_FALSE(std::filesystem::exists(copyPath));
        EXPECT_EQ(occurrences(said, "finished from its recovery copy"), 1u) << said;
        writeBytes(file, kOld);
    }
}

TEST_F(RecoveryLoadTest, FileThatCannotBeWrittenIsReadFromTheCopyWhichStays)
{
    const auto copyPath = interrupt(kNew.substr(0, 10));
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string loaded;
    const std::string said = loadTwice(loaded);
    EXPECT_EQ(loaded, kNew);
    EXPECT_EQ(readBytes(file), kNew.substr(0, 10)) << "left as it is";
    EXPECT_TRUE(std::filesystem::exists(copyPath)) << "still needed";
    EXPECT_EQ(occurrences(said, "is read instead"), 1u) << said;

    // Once the file can be written again, the next load finishes the save.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(IniDocument::load(file).serialize(), kNew);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("finished"), std::string::npos);
    EXPECT_EQ(readBytes(file), kNew);
    EXPECT_FALSE(std::filesystem::exists(copyPath));
}

TEST_F(RecoveryLoadTest, CopiesOfOtherFilesAreLeftAlone)
{
    // The macro file's own copy, waiting for the macro file's next load.
    const auto macros = dir / "Macro.dat";
    writeBytes(macros, "");
    const auto macroCopy = writeCopy(macros, "", "[Macros]\r\n");
    // A copy of another path under this file's copy name.
    const auto foreign = copyPathOf(file);
    writeBytes(foreign, copyOf("/somewhere/else.ini", kOld, kNew).serialize());

    std::string loaded;
    EXPECT_EQ(loadTwice(loaded), "");
    EXPECT_EQ(loaded, kOld);
    EXPECT_EQ(readBytes(file), kOld);
    EXPECT_TRUE(std::filesystem::exists(macroCopy));
    EXPECT_TRUE(std::filesystem::exists(foreign));

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(IniDocument::load(macros).serialize(), "[Macros]\r\n");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Macro.dat"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(macroCopy));
}

TEST_F(RecoveryLoadTest, DamagedCopyIsNeverAppliedAndIsDiscarded)
{
    const auto copyPath = interrupt(kNew.substr(0, 10));
    std::string damaged = readBytes(copyPath);
    damaged.pop_back();
    writeBytes(copyPath, damaged);
    std::string loaded;
    const std::string said = loadTwice(loaded);
    EXPECT_EQ(loaded, kNew.substr(0, 10));
    EXPECT_EQ(readBytes(file), kNew.substr(0, 10));
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    EXPECT_EQ(occurrences(said, "damaged"), 1u) << said;
}

#ifndef _WIN32
TEST_F(RecoveryLoadTest, CopyThatCannotBeReadStaysAndTheFileIsReadAsItIs)
{
    // A pipe in the copy's place: the load must neither wait for a writer nor remove it.
    const auto copyPath = copyPathOf(file);
    ASSERT_EQ(::mkfifo(copyPath.c_str(), 0600), 0);
    std::string loaded;
    const std::string said = loadTwice(loaded);
    EXPECT_EQ(loaded, kOld);
    EXPECT_TRUE(std::filesystem::is_fifo(copyPath));
    EXPECT_EQ(occurrences(said, "cannot be read"), 1u) << said;
}
#endif

TEST_F(RecoveryLoadTest, FileChangedSinceTheInterruptedSaveIsKept)
{
    const std::string theirs = "[Init]\r\nCurConfig=5\r\n";
    const auto copyPath = interrupt(theirs);
    std::string loaded;
    const std::string said = loadTwice(loaded);
    EXPECT_EQ(loaded, theirs);
    EXPECT_EQ(readBytes(file), theirs);
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    EXPECT_EQ(occurrences(said, "was changed after an interrupted save"), 1u) << said;
}

TEST_F(RecoveryLoadTest, CopyOfACompletedSaveGoesSilently)
{
    const auto copyPath = interrupt(kNew);
    std::string loaded;
    EXPECT_EQ(loadTwice(loaded), "");
    EXPECT_EQ(loaded, kNew);
    EXPECT_FALSE(std::filesystem::exists(copyPath));
}

// A save that replaces the file makes a waiting copy of the old one void: it must not be applied
// over the newer file later.
TEST_F(RecoveryLoadTest, SaveThatReplacesTheFileRemovesItsCopy)
{
    const auto copyPath = interrupt(kNew.substr(0, 10));
    IniDocument document = IniDocument::parse(kOld);
    document.write("Init", "CurConfig", "2");
    EXPECT_TRUE(document.save(file));
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    EXPECT_EQ(IniDocument::load(file).serialize(), document.serialize());
}

// Through a symbolic link the load finds the copy of the file the link points to. (Making a
// link needs a privilege on Windows.)
#ifndef _WIN32
TEST_F(RecoveryLoadTest, LoadThroughASymbolicLinkFindsTheFilesCopy)
{
    const auto copyPath = interrupt("");
    const auto link = dir / "link.ini";
    std::filesystem::create_symlink(file, link);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(IniDocument::load(link).serialize(), kNew);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readBytes(file), kNew);
    EXPECT_FALSE(std::filesystem::exists(copyPath));
}
#endif

// Loads in other threads (or processes) wait for an in-place save under way instead of reading
// the file half-written, and never take its copy for one left by a killed writer.
TEST(IniRecoveryThreadsTest, LoadsNeverSeeAnInPlaceSaveHalfWay)
{
    TempDir dir, stateHome;
#ifdef _WIN32
    const test::ScopedEnv stateEnv("LOCALAPPDATA", envValue(stateHome.path()).c_str());
#else
    const test::ScopedEnv stateEnv("XDG_STATE_HOME", envValue(stateHome.path()).c_str());
#endif
    const auto file = dir / "config.ini";
    std::string longer = "[Config1]\r\n";
    for (int i = 0; longer.size() < 32 * 1024; ++i)
        longer += "K" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
    const std::string texts[] = {kOld, longer};
    writeBytes(file, kOld);
    std::filesystem::create_hard_link(file, dir / "second-name.ini");

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= 40; ++i)
            EXPECT_TRUE(IniDocument::parse(texts[i % 2]).save(file));
        done = true;
    });
    int loads = 0;
    while (!done) {
        const std::string loaded = IniDocument::load(file).serialize();
        ASSERT_TRUE(loaded == texts[0] || loaded == texts[1])
            << "load " << loads << " saw " << loaded.size() << " bytes";
        ++loads;
    }
    writer.join();
    EXPECT_GT(loads, 0);
    EXPECT_EQ(readBytes(file), texts[0]);
}

} // namespace
} // namespace virevur
