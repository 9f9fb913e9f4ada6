#include "platform/CommandLine.h"

#include <string_view>

namespace virevur
{

std::string_view packageVersion()
{
    return VIREVUR_VERSION;
}

std::optional<int> answerStandardOption(const std::vector<std::string>& arguments,
                                        const ProgramUsage& usage, std::ostream& out)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help") {
            out << usage.help;
            return 0;
        }
        if (argument == "--version") {
            printVersion(out, usage.name);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> answerStandardOption(int argc, const char* const* argv,
                                        const ProgramUsage& usage, std::ostream& out)
{
    return answerStandardOption(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                                usage, out);
}

void printVersion(std::ostream& out, std::string_view program)
{
    out << program << " (Virevur) " << packageVersion() << '\n';
}

void printUnrecognized(std::ostream& err, std::string_view program, std::string_view argument)
{
    if (argument.starts_with('-'))
        err << program << ": unrecognized option '" << argument << "'\n";
    else
        err << program << ": extra operand '" << argument << "'\n";
    err << "Try '" << program << " --help' for more information.\n";
}

} // namespace virevur
