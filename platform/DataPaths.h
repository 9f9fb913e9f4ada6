#pragma once

#include <filesystem>
#include <functional>

namespace virevur
{

// Where the program's data files are.
//
// Portable layout: everything in the program's own folder (a build tree, an unpacked copy), as the
// Windows program kept it. Per-user layout (an installed program, whose folder the user cannot
// write): the user's "config.ini" and "Macro.dat" in a folder of their own, the skins read from the
// installed data folder unless the user keeps a skin folder of their own.
struct ProgramPaths {
    enum class Layout { Portable, PerUser };

    Layout layout = Layout::Portable;
    // The folder the profile and macro file dialogs start in: the program's folder in the
    // portable layout, the user's data folder in the per-user layout.
    std::filesystem::path appDir;
    std::filesystem::path skinsDir;
    std::filesystem::path configPath;
    std::filesystem::path macroPath;
    // Where a first start of the per-user layout copies "config.ini" and "Macro.dat" from: the
    // installed data folder. Empty in the portable layout.
    std::filesystem::path defaultsDir;

    // The portable layout of appDir: "skins", "config.ini" and "Macro.dat" beside the program.
    static ProgramPaths fromAppDir(const std::filesystem::path& appDir);
};

// What decides the paths. Gathered from the running process by programPathsForProcess()
// (platform/ProcessPaths.h); tests fill it themselves.
struct DataPathInputs {
    std::filesystem::path programDir;       // the folder of the executable
    std::filesystem::path installedDataDir; // the installation's data folder (share/virevur)
    std::filesystem::path configHome;       // $XDG_CONFIG_HOME or ~/.config
    // Whether the process may create and replace files in a folder. Required.
    std::function<bool(const std::filesystem::path&)> isWritable;
};

// The name of the user's data folder under configHome, and of the installed data folder.
#ifdef _WIN32
inline constexpr const char* kDataFolderName = "Virevur";
#else
inline constexpr const char* kDataFolderName = "virevur";
#endif

// The file an installer leaves beside the programs it installed. Such a folder is never a portable
// copy, even for a process that can write there (an administrator's): the settings would
// otherwise split between the installation and the user's folder, depending on how the program
// was started.
inline constexpr const char* kInstallerMarkerFile = "installed.txt";

// The one decision, without side effects: the portable layout when the program's folder holds
// the skins folder and no installer marker, and can be written; otherwise the per-user layout in
// configHome/virevur, with the defaults taken from the program's own folder when it holds the
// skins (an installation that keeps them beside the programs, a read-only portable copy) and
// from installedDataDir otherwise. A user's own configHome/virevur/skins folder, when it exists,
// is preferred to the installed skins.
ProgramPaths decideProgramPaths(const DataPathInputs& inputs);

// Per-user layout: creates the user's data folder and copies "config.ini" and "Macro.dat" from
// defaultsDir where the user has none yet; a file the user has is never replaced, and a copy is
// always writable by its owner. Two processes seeding at once never leave a half-written file,
// and a start killed while seeding leaves at most a temporary file that later saves clear away,
// never a second name of the user's file.
// Portable layout: nothing. Returns false when the folder could not be created or a copy failed;
// a default that does not exist is not a failure (the program then starts as on an empty store).
bool seedUserData(const ProgramPaths& paths);

namespace detail
{
// How the seeding gives its finished copy the user's file name: renameat2 with RENAME_NOREPLACE,
// or (where the kernel or file system lacks it, and in the tests) a hard link followed by the
// removal of the temporary name. True when `to` names a whole file afterwards (this one, or one
// another process put there first, in which case `from` is left for the caller to remove).
enum class RenameCall { NoReplace, LinkThenUnlink };
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          RenameCall rename = RenameCall::NoReplace);
} // namespace detail

} // namespace virevur
