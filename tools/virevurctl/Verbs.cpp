#include "tools/virevurctl/Verbs.h"

#include "platform/CommandLine.h"

#include <sstream>
#include <string_view>

namespace virevur::ctl
{

namespace
{

// Every verb, one line each; a verb of two words (a group and its action) is matched before the
// group's verb of one word.
const Verb kVerbs[] = {
    {"profile", "CONFIG_INI [SLOT]", runProfile},
    {"profile set", "CONFIG_INI SLOT KEY=VALUE...", runProfileSet},
    {"profile use", "[--no-apply] CONFIG_INI SLOT", runProfileUse},
    {"profile export", "CONFIG_INI SLOT FILE", runProfileExport},
    {"profile import", "CONFIG_INI SLOT FILE", runProfileImport},
    {"reports", "CONFIG_INI", runReports},
    {"apply", "CONFIG_INI", runApply},
    {"macros", "MACRO_FILE", runMacros},
    {"macros export", "MACRO_FILE OUT", runMacrosExport},
    {"macros import", "MACRO_FILE IN", runMacrosImport},
    {"macros add", "MACRO_FILE NAME", runMacrosAdd},
    {"macros delete", "MACRO_FILE MACRO", runMacrosDelete},
    {"macros rename", "MACRO_FILE MACRO NEW_NAME", runMacrosRename},
    {"doctor", "[--json]", runDoctor},
    {"skin check", "DIR", runSkinCheck},
    {"skin render",
     "DIR main|advanced|color|picker|warning OUT.png [--config CONFIG_INI] [--macros MACRO_FILE] "
     "[--hover N] [--pressed] [--group 7|8|9|10]",
     runSkinRender},
    {"paths", "", runPaths},
    {"autostart", "on|off|status", runAutostart},
};

void printVerb(std::ostream& out, const Verb& verb)
{
    out << "  virevurctl " << verb.name;
    if (*verb.usage)
        out << ' ' << verb.usage;
    out << '\n';
}

void printVerbs(std::ostream& out)
{
    for (const Verb& verb : kVerbs)
        printVerb(out, verb);
}

std::string helpText()
{
    std::ostringstream text;
    text << "Usage: virevurctl VERB [ARGUMENT]...\n"
            "Read and change the Virevur mouse's settings, macros and desktop integration\n"
            "from the command line, and find out why the mouse does nothing.\n\n";
    printVerbs(text);
    text << "\n"
            "      --help     display this help and exit\n"
            "      --version  output version information and exit\n\n"
            "Exit status: 0 done, 1 failed (the reason goes to standard error),\n"
            "2 the command line was not understood.\n";
    return text.str();
}

bool isGroup(std::string_view word)
{
    for (const Verb& verb : kVerbs) {
        const std::string_view name = verb.name;
        if (name.size() > word.size() && name.starts_with(word) && name[word.size()] == ' ')
            return true;
    }
    return false;
}

} // namespace

void printUsage(std::ostream& err)
{
    err << "usage:\n";
    printVerbs(err);
}

int usageError(const Context& context, std::string_view verb, std::string_view reason)
{
    if (!reason.empty())
        context.err << "virevurctl: " << reason << '\n';
    for (const Verb& entry : kVerbs) {
        if (entry.name == verb) {
            context.err << "usage:\n";
            printVerb(context.err, entry);
            return kExitUsage;
        }
    }
    printUsage(context.err);
    return kExitUsage;
}

int failure(const Context& context, std::string_view reason)
{
    context.err << "virevurctl: " << reason << '\n';
    return kExitFailure;
}

int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    Services services = defaultServices();
    addQtServices(services);
    return dispatch(arguments, out, err, services);
}

int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             const Services& services)
{
    const std::string help = helpText();
    if (const auto status = answerStandardOption(arguments, {"virevurctl", help}, out))
        return *status;
    if (arguments.empty()) {
        printUsage(err);
        return kExitUsage;
    }
    const Context context{out, err, services};
    if (arguments.size() >= 2) {
        const std::string twoWords = arguments[0] + ' ' + arguments[1];
        for (const Verb& verb : kVerbs) {
            if (twoWords == verb.name)
                return verb.run({arguments.begin() + 2, arguments.end()}, context);
        }
    }
    for (const Verb& verb : kVerbs) {
        if (arguments[0] == verb.name)
            return verb.run({arguments.begin() + 1, arguments.end()}, context);
    }
    if (isGroup(arguments[0]))
        err << "virevurctl: '" << arguments[0] << "' needs one of its actions\n";
    else
        err << "virevurctl: unknown verb '" << arguments[0] << "'\n";
    printUsage(err);
    return kExitUsage;
}

} // namespace virevur::ctl
