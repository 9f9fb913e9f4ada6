// virevurctl paths: where the program's data files are. virevurctl autostart on|off|status: the
// user's XDG autostart entry that starts the program hidden at login.
#include "platform/linux/ProcessPaths.h"
#include "platform/linux/XdgAutostart.h"
#include "tools/virevurctl/Verbs.h"

#include <system_error>

namespace virevur::ctl
{

int runPaths(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (!arguments.empty()) {
        printUsage(err);
        return kExitUsage;
    }
    const ProgramPaths paths = programPathsForProcess();
    out << "layout=" << (paths.layout == ProgramPaths::Layout::Portable ? "portable" : "per-user")
        << '\n'
        << "appDir=" << paths.appDir.string() << '\n'
        << "config=" << paths.configPath.string() << '\n'
        << "macros=" << paths.macroPath.string() << '\n'
        << "skins=" << paths.skinsDir.string() << '\n';
    if (paths.layout == ProgramPaths::Layout::PerUser)
        out << "defaults=" << paths.defaultsDir.string() << '\n';
    return kExitSuccess;
}

int runAutostart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::string action = arguments.size() == 1 ? arguments[0] : std::string();
    if (action != "on" && action != "off" && action != "status") {
        printUsage(err);
        return kExitUsage;
    }
    // The program installed beside this tool.
    const std::filesystem::path program = executableDir() / "virevur";
    const XdgAutostart autostart(configHome(), program);
    if (action == "status") {
        out << (autostart.enabled() ? "on" : "off") << '\n';
        return kExitSuccess;
    }
    if (action == "off") {
        if (autostart.disable())
            return kExitSuccess;
        err << "virevurctl: cannot remove " << autostart.entryPath().string() << '\n';
        return kExitFailure;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) {
        err << "virevurctl: no program at " << program.string() << " to start at login\n";
        return kExitFailure;
    }
    if (autostart.enable())
        return kExitSuccess;
    err << "virevurctl: cannot write " << autostart.entryPath().string() << '\n';
    return kExitFailure;
}

} // namespace virevur::ctl
