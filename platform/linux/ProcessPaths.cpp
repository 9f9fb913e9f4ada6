#include "platform/ProcessPaths.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace virevur
{

namespace fs = std::filesystem;

fs::path executableDir()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

fs::path configHome()
{
    // Relative values are invalid by the XDG base directory rules and must be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    return fs::path(home && *home ? home : "/") / ".config";
}

DataPathInputs processDataPathInputs()
{
    DataPathInputs inputs;
    inputs.programDir = executableDir();
    // VIREVUR_DATA_FROM_BIN: the installed data folder relative to the installed program's
    // folder, so that an installation under any prefix (or DESTDIR) finds its own data.
    inputs.installedDataDir = (inputs.programDir / VIREVUR_DATA_FROM_BIN).lexically_normal();
    inputs.configHome = configHome();
    inputs.isWritable = [](const fs::path& folder) {
        return ::access(folder.c_str(), W_OK | X_OK) == 0;
    };
    return inputs;
}

} // namespace virevur
