#pragma once

#include "platform/DataPaths.h"

#include <filesystem>

namespace virevur
{

// The process's side of the data paths; an adapter of each system implements it (linux/, windows/).

// The folder of the running executable (from /proc/self/exe, or the module's file name on
// Windows), or an empty path when the system does not say.
std::filesystem::path executableDir();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise
// ~/.config, with the home folder from $HOME or, when that is unset, the password database. On
// Windows the user's roaming application data folder (%APPDATA%).
std::filesystem::path configHome();

// The inputs of decideProgramPaths for this process: its executable's folder, the installed data
// folder where the build placed it relative to that folder, configHome() and the system's
// permission check (which, for root, grants every folder on a writable file system).
DataPathInputs processDataPathInputs();

// The program's paths for this process: decided, and seeded on a first start of the per-user
// layout. What the program, the demo and virevurctl use. A failed seed is not fatal: the program
// then reports the missing files as it does for any missing file.
ProgramPaths programPathsForProcess();

} // namespace virevur
