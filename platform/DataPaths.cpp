#include "platform/DataPaths.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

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

// Copies source to target unless target exists. The copy is made under a temporary name and
// then linked to the target name, which fails rather than replace a file that another process
// (a second start, virevurctl) put there in the meantime.
bool copyUnlessPresent(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error)) || !fs::is_regular_file(source, error))
        return true;

    static std::atomic<unsigned> counter{0};
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + "." +
                                                       std::to_string(::getpid()) + "." +
                                                       std::to_string(counter++) + ".tmp");
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error))
        return false;
    // Installed defaults may be read-only; the user's copy is theirs to change.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, error);
    bool copied = !error;
    if (copied) {
        fs::create_hard_link(temporary, target, error);
        if (error == std::errc::file_exists) {
            error.clear();
        } else if (error) {
            // A file system without hard links: a rename, checked just before.
            error.clear();
            if (!fs::exists(fs::symlink_status(target, error)))
                fs::rename(temporary, target, error);
            copied = !error;
        }
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return copied;
}

} // namespace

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
    if (holdsSkins && inputs.isWritable(inputs.programDir))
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
