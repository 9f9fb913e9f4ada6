#include "platform/IniRecovery.h"

#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace virevur
{

namespace fs = std::filesystem;

namespace
{

constexpr std::string_view kMagic = "virevur recovery copy 1\n";

std::string hex16(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Each takes its part from the front of rest, or fails leaving rest in an unspecified state.
bool take(std::string_view& rest, std::string_view word)
{
    if (!rest.starts_with(word))
        return false;
    rest.remove_prefix(word.size());
    return true;
}

bool takeNumber(std::string_view& rest, std::uint64_t& value, int base, char separator)
{
    const char* end = rest.data() + rest.size();
    const auto [next, error] = std::from_chars(rest.data(), end, value, base);
    if (error != std::errc() || next == rest.data() || next == end || *next != separator)
        return false;
    rest.remove_prefix(static_cast<std::size_t>(next - rest.data()) + 1);
    return true;
}

std::optional<std::string> canonicalPathOf(const fs::path& file)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(file, error), error);
    if (error)
        return std::nullopt;
    return utf8FromPath(canonical);
}

#ifndef _WIN32
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // getpwuid_r: loads run on the window thread and the driver thread alike.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir)
        return {};
    return found->pw_dir;
}
#endif

// Creates folder and the folders above it that are missing, each private to the user as the
// base-directory rules ask, and flushes each new name to disk so the copies made in it survive a
// crash as well.
bool makeFolders(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0)
        return syncFolder(folder.parent_path());
    if (errno == EEXIST) {
        struct stat info {
        };
        return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    const fs::path parent = folder.parent_path();
    if (errno != ENOENT || parent == folder || parent.empty() || !makeFolders(parent))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return syncFolder(parent);
}

const char* programName()
{
#ifdef _WIN32
    return windowsProgramName();
#else
    return program_invocation_short_name;
#endif
}

// Says what a load did about an interrupted save. What removes the copy happens once by itself;
// what leaves it in place would be said on every load (the program loads its store again on
// every profile switch), so that is said once per process.
enum class Say { EachTime, OncePerProcess };
void report(const std::string& message, Say say = Say::EachTime)
{
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::lock_guard lock(mutex);
    if (say == Say::OncePerProcess && !said.insert(message).second)
        return;
    std::fprintf(stderr, "%s: %s\n", programName(), message.c_str());
}

// Puts the copy in place under its final name only once it is whole and on disk, so that an
// earlier copy of the same file (of a save that still has to be finished) is never replaced by a
// cut one.
bool writeCopy(const fs::path& folder, const std::string& name, std::string_view bytes)
{
    if (!makeFolders(folder))
        return false;
    IniDocument::removeStaleTemporaries(folder, name);
    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 16 && !fd.valid(); ++attempt) {
        temporary = folder / pathFromUtf8(IniDocument::temporaryName(name, ::getpid(), counter++));
        fd = FileDescriptor(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid() && errno != EEXIST)
            return false;
    }
    if (!fd.valid())
        return false;
    bool ok = writeAllAt(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    const fs::path copy = folder / pathFromUtf8(name);
    ok = ok && ::rename(temporary.c_str(), copy.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!syncFolder(folder)) {
        // A copy that may vanish in a crash protects nothing; and one left behind by a save
        // that then gives up would be applied by the next load.
        ::unlink(copy.c_str());
        return false;
    }
    return true;
}

bool canWrite(const fs::path& file)
{
    // As the save decides: a file without any write permission is read-only even for root.
    struct stat info {
    };
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & 0222) != 0 && ::access(file.c_str(), W_OK) == 0;
}

// Writes text over the file that `locked` has open, through a new descriptor of the same path;
// nothing is written when the path no longer names that file.
bool finishSave(int locked, const fs::path& file, std::string_view text)
{
    if (!canWrite(file))
        return false;
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat opened {
    }, expected{};
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || ::fstat(locked, &expected) != 0 ||
        opened.st_dev != expected.st_dev || fileNumber(fd.get()) != fileNumber(locked))
        return false;
    bool ok = ::ftruncate(fd.get(), 0) == 0 && writeAllAt(fd.get(), text) && ::fsync(fd.get()) == 0;
    return fd.close() && ok;
}

// A load of `file` (open as `fd`, exclusively locked) found copyPath: handles it and gives the
// bytes to parse. False only when the file itself cannot be read.
bool recover(int fd, const fs::path& file, const std::string& canonical, const fs::path& copyPath,
             std::string& bytes)
{
    const std::string shown = utf8FromPath(file);
    // A copy that cannot be read is not provably stale, so it stays; nor can it be applied.
    const auto unreadable = [&](const char* reason) {
        report(shown + ": its recovery copy " + utf8FromPath(copyPath) + " cannot be read (" +
                   reason + "); the file is read as it is",
               Say::OncePerProcess);
        return readAllAt(fd, bytes);
    };
    std::string copyBytes;
    {
        // Not blocking: a pipe put in the copy's place would wait for a writer forever.
        FileDescriptor copy(
            ::open(copyPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!copy.valid()) {
            const int error = errno;
            // ENOENT: another load finished the save meanwhile.
            return error == ENOENT ? readAllAt(fd, bytes) : unreadable(std::strerror(error));
        }
        struct stat info {
        };
        if (::fstat(copy.get(), &info) != 0)
            return unreadable(std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            return unreadable("not a file");
        if (!readAllAt(copy.get(), copyBytes))
            return unreadable(std::strerror(errno));
    }
    struct stat info {
    };
    std::string current;
    if (::fstat(fd, &info) != 0 || !readAllAt(fd, current))
        return false;

    switch (decideRecovery(copyBytes, canonical, fileNumber(fd), current)) {
    case RecoveryAction::LeaveForOtherFile:
        break;
    case RecoveryAction::RemoveCompleted:
        ::unlink(copyPath.c_str());
        break;
    case RecoveryAction::DiscardDamaged:
        ::unlink(copyPath.c_str());
        report(shown + ": its recovery copy was damaged and has been discarded; the file is "
                       "read as it is");
        break;
    case RecoveryAction::DiscardSuperseded:
        ::unlink(copyPath.c_str());
        report(shown + ": the file was changed after an interrupted save; the recovery copy of "
                       "that save has been discarded");
        break;
    case RecoveryAction::FinishSave: {
        std::optional<RecoveryCopy> copy = RecoveryCopy::parse(copyBytes);
        if (finishSave(fd, pathFromUtf8(canonical), copy->text)) {
            ::unlink(copyPath.c_str());
            report(shown + ": an interrupted save has been finished from its recovery copy");
        } else {
            report(shown +
                       ": an interrupted save left the file incomplete and it cannot be "
                       "written; its recovery copy " +
                       utf8FromPath(copyPath) + " is read instead",
                   Say::OncePerProcess);
        }
        bytes = std::move(copy->text);
        return true;
    }
    }
    bytes = std::move(current);
    return true;
}

} // namespace

std::uint64_t recoveryDigest(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string RecoveryCopy::serialize() const
{
    std::string out(kMagic);
    out += "path " + std::to_string(path.size()) + "\n" + path + "\n";
    out += "inode " + std::to_string(inode) + "\n";
    if (oldKnown)
        out += "old " + std::to_string(oldSize) + " " + hex16(oldDigest) + "\n";
    else
        out += "old unknown\n";
    out += "new " + std::to_string(text.size()) + " " + hex16(recoveryDigest(text)) + "\n\n";
    out += text;
    return out;
}

std::optional<RecoveryCopy> RecoveryCopy::parse(std::string_view bytes)
{
    RecoveryCopy copy;
    std::string_view rest = bytes;
    std::uint64_t pathSize = 0;
    if (!take(rest, kMagic) || !take(rest, "path ") || !takeNumber(rest, pathSize, 10, '\n') ||
        pathSize == 0 || pathSize >= rest.size() || rest[pathSize] != '\n')
        return std::nullopt;
    copy.path = std::string(rest.substr(0, pathSize));
    rest.remove_prefix(pathSize + 1);
    if (!take(rest, "inode ") || !takeNumber(rest, copy.inode, 10, '\n') || !take(rest, "old "))
        return std::nullopt;
    if (!take(rest, "unknown\n")) {
        if (!takeNumber(rest, copy.oldSize, 10, ' ') || !takeNumber(rest, copy.oldDigest, 16, '\n'))
            return std::nullopt;
        copy.oldKnown = true;
    }
    std::uint64_t newSize = 0, newDigest = 0;
    if (!take(rest, "new ") || !takeNumber(rest, newSize, 10, ' ') ||
        !takeNumber(rest, newDigest, 16, '\n') || !take(rest, "\n"))
        return std::nullopt;
    // A copy cut short, or grown or changed since, is no copy of what the writer meant.
    if (rest.size() != newSize || recoveryDigest(rest) != newDigest)
        return std::nullopt;
    copy.text = std::string(rest);
    return copy;
}

RecoveryAction decideRecovery(std::string_view copyBytes, const std::string& canonicalPath,
                              std::uint64_t fileInode, std::string_view fileBytes)
{
    const std::optional<RecoveryCopy> copy = RecoveryCopy::parse(copyBytes);
    if (!copy)
        return RecoveryAction::DiscardDamaged;
    if (copy->path != canonicalPath)
        return RecoveryAction::LeaveForOtherFile;
    // Rewriting in place keeps the inode: another one means the file was replaced (a save by
    // rename, an editor, a restore), which is newer than the copy.
    if (copy->inode != fileInode)
        return RecoveryAction::DiscardSuperseded;
    if (fileBytes == copy->text)
        return RecoveryAction::RemoveCompleted;
    // What a writer killed on the way leaves: the old text (killed before the truncation), or the
    // new text cut anywhere (nothing at all included). Anything else was written by someone else
    // afterwards, and their text wins over an older interrupted one.
    const bool cutShort =
        fileBytes.size() < copy->text.size() && std::string_view(copy->text).starts_with(fileBytes);
    const bool old = copy->oldKnown && fileBytes.size() == copy->oldSize &&
                     recoveryDigest(fileBytes) == copy->oldDigest;
    return cutShort || old ? RecoveryAction::FinishSave : RecoveryAction::DiscardSuperseded;
}

fs::path recoveryFolder()
{
#ifdef _WIN32
    // The user's local (not roaming) application data: the copies name files of this machine.
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && *local)
        return fs::path(local) / L"Virevur" / L"recovery";
    return {};
#else
    // Relative values are invalid by the XDG base directory rules and must be ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state && fs::path(state).is_absolute())
        return fs::path(state) / "virevur";
    const std::string home = homeFolder();
    if (home.empty())
        return {};
    return fs::path(home) / ".local" / "state" / "virevur";
#endif
}

std::string recoveryCopyName(const fs::path& canonicalPath)
{
    // Only characters that need no quoting, so that the folder can be read at a glance.
    std::string name = utf8FromPath(canonicalPath.filename()).substr(0, 64);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain)
            c = '_';
    }
    return name + "." + hex16(recoveryDigest(utf8FromPath(canonicalPath))) + ".recovery";
}

bool rewriteWithRecoveryCopy(const fs::path& file, std::string_view bytes)
{
    const std::optional<std::string> canonical = canonicalPathOf(file);
    const fs::path folder = recoveryFolder();
    if (!canonical || folder.empty())
        return false;

    // Read and write, so that the old text can be recorded and, after a failed write, put back.
    bool readable = true;
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid() && errno == EACCES) {
        readable = false;
        fd = FileDescriptor(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    }
    if (!fd.valid())
        return false;
    // Loads take a shared lock and wait for this one, so that they see neither a half-written
    // file nor a copy whose writer is still at work.
    lockFile(fd.get(), LOCK_EX);
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0)
        return false;

    RecoveryCopy copy;
    copy.path = *canonical;
    copy.inode = fileNumber(fd.get());
    std::string old;
    if (readable && readAllAt(fd.get(), old)) {
        copy.oldKnown = true;
        copy.oldSize = old.size();
        copy.oldDigest = recoveryDigest(old);
    }
    copy.text = std::string(bytes);
    const std::string name = recoveryCopyName(pathFromUtf8(*canonical));
    if (!writeCopy(folder, name, copy.serialize()))
        return false;

    const fs::path copyPath = folder / pathFromUtf8(name);
    bool ok =
        ::ftruncate(fd.get(), 0) == 0 && writeAllAt(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (ok) {
        ::unlink(copyPath.c_str());
    } else if (copy.oldKnown && ::ftruncate(fd.get(), 0) == 0 && writeAllAt(fd.get(), old) &&
               ::fsync(fd.get()) == 0) {
        // A full disk, say: the old text fits where it came from, and the save just failed.
        ::unlink(copyPath.c_str());
    }
    // Otherwise the copy stays, and the next load finishes the save from it.
    return fd.close() && ok;
}

bool readWithRecovery(const fs::path& file, std::string& bytes)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    // Under the shared lock no writer of ours is between making its copy and removing it: a copy
    // found now was left by a writer that did not finish.
    const bool locked = lockFile(fd.get(), LOCK_SH);
    const fs::path folder = recoveryFolder();
    if (!folder.empty()) {
        if (const std::optional<std::string> canonical = canonicalPathOf(file)) {
            const fs::path copyPath = folder / recoveryCopyName(pathFromUtf8(*canonical));
            struct stat info {
            };
            if (::lstat(copyPath.c_str(), &info) == 0) {
                // Exclusive while deciding and finishing, so that two loads do not both write.
                if (locked)
                    lockFile(fd.get(), LOCK_EX);
                return recover(fd.get(), file, *canonical, copyPath, bytes);
            }
        }
    }
    return readAllAt(fd.get(), bytes);
}

void dropRecoveryCopy(const fs::path& file)
{
    const fs::path folder = recoveryFolder();
    const std::optional<std::string> canonical = canonicalPathOf(file);
    if (folder.empty() || !canonical)
        return;
    const fs::path copyPath = folder / recoveryCopyName(pathFromUtf8(*canonical));
    FileDescriptor fd(::open(copyPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {
    };
    std::string bytes;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readAllAt(fd.get(), bytes))
        return;
    // Only the copy of this very file: a damaged one is left for the next load to report.
    const std::optional<RecoveryCopy> copy = RecoveryCopy::parse(bytes);
    if (copy && copy->path == *canonical)
        ::unlink(copyPath.c_str());
}

} // namespace virevur
