#include "platform/DataPaths.h"

#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace virevur
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* kSkinsFolder = "skins";
constexpr const char* kConfigFile = "config.ini";
constexpr const char* kMacroFile = "Macro.dat";

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// Copies source to target unless target exists. The copy is made under a temporary name of the
// kind the store's saves clear away when their writer has ended, flushed, and only then given the
// target name without replacing anything that another process (a second start, virevurctl) put
// there in the meantime. A start killed at any point leaves no file under the target name, or the
// whole copy as its only name.
bool copyUnlessPresent(const fs::path& source, const fs::path& target)
{
    // What an earlier start killed on the way left, even when that start got its copy in place.
    const fs::path folder = target.parent_path();
    const std::string name = utf8FromPath(target.filename());
    IniDocument::removeStaleTemporaries(folder, name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error)) || !fs::is_regular_file(source, error))
        return true;

    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        folder / pathFromUtf8(IniDocument::temporaryName(name, ::getpid(), counter++));
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error))
        return false;
    // Installed defaults may be read-only; the user's copy is theirs to change.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, error);
    bool copied = !error;
    if (copied) {
        // Open for writing: Windows flushes only files open for writing.
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CLOEXEC));
        copied = fd.valid() && ::fsync(fd.get()) == 0;
    }
    copied = copied && detail::moveWithoutReplacing(temporary, target);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return copied && syncFolder(folder);
}

} // namespace

namespace detail
{

bool moveWithoutReplacing(const fs::path& from, const fs::path& to, RenameCall rename)
{
    if (rename == RenameCall::NoReplace) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            return true; // another start was first: its copy stays
        // Older kernels and some file systems (network ones) do not know the flag.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
    }
    // A link fails as well rather than replace; a writer killed before the unlink leaves the
    // temporary name as a second link, which the next save clears before it looks at the links.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return true;
    // A file system without hard links: a rename, checked just before.
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error)))
        return true;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace detail

ProgramPaths ProgramPaths::fromAppDir(const fs::path& appDir)
{
    ProgramPaths paths;
    paths.layout = Layout::Portable;
    paths.appDir = appDir;
    paths.skinsDir = appDir / kSkinsFolder;
    paths.configPath = appDir / kConfigFile;
    paths.macroPath = appDir / kMacroFile;
    return paths;
}

ProgramPaths decideProgramPaths(const DataPathInputs& inputs)
{
    // A folder without the skins is not a portable copy even when it can be written: that is
    // the installed program's bin folder as root sees it.
    const bool holdsSkins = isFolder(inputs.programDir / kSkinsFolder);
    std::error_code error;
    const bool installed = fs::exists(inputs.programDir / kInstallerMarkerFile, error);
    if (holdsSkins && !installed && inputs.isWritable(inputs.programDir))
        return ProgramPaths::fromAppDir(inputs.programDir);

    ProgramPaths paths;
    paths.layout = ProgramPaths::Layout::PerUser;
    paths.defaultsDir = holdsSkins ? inputs.programDir : inputs.installedDataDir;
    const fs::path userDir = inputs.configHome / kDataFolderName;
    paths.appDir = userDir;
    paths.configPath = userDir / kConfigFile;
    paths.macroPath = userDir / kMacroFile;
    const fs::path userSkins = userDir / kSkinsFolder;
    paths.skinsDir = isFolder(userSkins) ? userSkins : paths.defaultsDir / kSkinsFolder;
    return paths;
}

bool seedUserData(const ProgramPaths& paths)
{
    if (paths.layout != ProgramPaths::Layout::PerUser)
        return true;
    std::error_code error;
    fs::create_directories(paths.appDir, error);
    if (error || !isFolder(paths.appDir))
        return false;
    const bool config = copyUnlessPresent(paths.defaultsDir / kConfigFile, paths.configPath);
    const bool macros = copyUnlessPresent(paths.defaultsDir / kMacroFile, paths.macroPath);
    return config && macros;
}

} // namespace virevur
