// virevurctl paths: where the program's data files are. virevurctl autostart on|off|status: the
// user's XDG autostart entry that starts the program hidden at login.
#include "platform/linux/ProcessPaths.h"
#include "platform/linux/XdgAutostart.h"
#include "tools/virevurctl/Verbs.h"

#include <system_error>

namespace virevur::ctl
{

int runPaths(const std::vector<std::string>& arguments, const Context& context)
{
    std::ostream& out = context.out;
    std::ostream& err = context.err;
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

int runAutostart(const std::vector<std::string>& arguments, const Context& context)
{
    const std::string action = arguments.size() == 1 ? arguments[0] : std::string();
    if (action != "on" && action != "off" && action != "status") {
        printUsage(context.err);
        return kExitUsage;
    }
    // The program installed beside this tool.
    const std::filesystem::path program = executableDir() / "virevur";
    const XdgAutostart autostart(configHome(), program);
    if (action == "status") {
        context.out << (autostart.enabled() ? "on" : "off") << '\n';
        return kExitSuccess;
    }
    if (action == "off") {
        if (autostart.disable())
            return kExitSuccess;
        return failure(context, "cannot remove " + autostart.entryPath().string());
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return failure(context, "no program at " + program.string() + " to start at login");
    if (autostart.enable())
        return kExitSuccess;
    return failure(context, "cannot write " + autostart.entryPath().string());
}

} // namespace virevur::ctl
