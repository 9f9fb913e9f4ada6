// virevurctl paths: where the program's data files are. virevurctl autostart on|off|status: the
// user's XDG autostart entry that starts the program hidden at login.
#include "platform/ProcessPaths.h"
#include "platform/Unicode.h"
#ifdef _WIN32
#include "platform/windows/RunKeyAutostart.h"
#else
#include "platform/linux/XdgAutostart.h"
#endif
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
        << "appDir=" << utf8FromPath(paths.appDir) << '\n'
        << "config=" << utf8FromPath(paths.configPath) << '\n'
        << "macros=" << utf8FromPath(paths.macroPath) << '\n'
        << "skins=" << utf8FromPath(paths.skinsDir) << '\n';
    if (paths.layout == ProgramPaths::Layout::PerUser)
        out << "defaults=" << utf8FromPath(paths.defaultsDir) << '\n';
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
#ifdef _WIN32
    const std::filesystem::path program = executableDir() / "virevur.exe";
    const RunKeyAutostart autostart(program);
    const std::string entry = autostart.entryPath();
#else
    const std::filesystem::path program = executableDir() / "virevur";
    const XdgAutostart autostart(configHome(), program);
    const std::string entry = utf8FromPath(autostart.entryPath());
#endif
    if (action == "status") {
        context.out << (autostart.enabled() ? "on" : "off") << '\n';
        return kExitSuccess;
    }
    if (action == "off") {
        if (autostart.disable())
            return kExitSuccess;
        return failure(context, "cannot remove " + entry);
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return failure(context, "no program at " + utf8FromPath(program) + " to start at login");
    if (autostart.enable())
        return kExitSuccess;
    return failure(context, "cannot write " + entry);
}

} // namespace virevur::ctl
