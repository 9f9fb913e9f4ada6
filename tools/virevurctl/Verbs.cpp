#include "tools/virevurctl/Verbs.h"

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
};

} // namespace

void printUsage(std::ostream& err)
{
    err << "usage:\n";
    for (const Verb& verb : kVerbs)
        err << "  virevurctl " << verb.name << ' ' << verb.usage << '\n';
}

int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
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
