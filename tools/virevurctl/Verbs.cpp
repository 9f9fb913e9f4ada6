#include "tools/virevurctl/Verbs.h"

#include "platform/CommandLine.h"

#include <sstream>
#include <string_view>

namespace virevur::ctl
{

namespace
{

// Every verb, one line each.
const Verb kVerbs[] = {
    {"profile", "CONFIG_INI [SLOT]", runProfile},
    {"reports", "CONFIG_INI", runReports},
    {"apply", "CONFIG_INI", runApply},
    {"macros", "MACRO_FILE", runMacros},
    {"paths", "", runPaths},
    {"autostart", "on|off|status", runAutostart},
};

void printVerbs(std::ostream& out)
{
    for (const Verb& verb : kVerbs) {
        out << "  virevurctl " << verb.name;
        if (*verb.usage)
            out << ' ' << verb.usage;
        out << '\n';
    }
}

std::string helpText()
{
    std::ostringstream text;
    text << "Usage: virevurctl VERB [ARGUMENT]...\n"
            "Read and change the Virevur mouse's settings, macros and desktop integration\n"
            "from the command line.\n\n";
    printVerbs(text);
    text << "\n"
            "      --help     display this help and exit\n"
            "      --version  output version information and exit\n\n"
            "Exit status: 0 done, 1 failed (the reason goes to standard error),\n"
            "2 the command line was not understood.\n";
    return text.str();
}

} // namespace

void printUsage(std::ostream& err)
{
    err << "usage:\n";
    printVerbs(err);
}

int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const std::string help = helpText();
    if (const auto status = answerStandardOption(arguments, {"virevurctl", help}, out))
        return *status;
    if (arguments.empty()) {
        printUsage(err);
        return kExitUsage;
    }
    for (const Verb& verb : kVerbs) {
        if (arguments[0] == verb.name)
            return verb.run({arguments.begin() + 1, arguments.end()}, out, err);
    }
    err << "virevurctl: unknown verb '" << arguments[0] << "'\n";
    printUsage(err);
    return kExitUsage;
}

} // namespace virevur::ctl
