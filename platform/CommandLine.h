#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// The package's version, as the build sets it (the project's version).
std::string_view packageVersion();

// What an executable says about itself for the GNU standard options.
struct ProgramUsage {
    std::string_view name; // the executable's name, e.g. "virevur"
    std::string_view help; // the whole --help text, starting with "Usage: ", ending in a newline
};

// Exit status of a command line that cannot be run (an unknown option, a missing value).
inline constexpr int kUsageExitStatus = 2;

// --help or --version among the arguments (before a "--"; the program's name not included): prints
// the help text or the version line to out and returns 0, the status to end with. Otherwise
// nothing. Looked at before a program connects to the display, so both work without one.
std::optional<int> answerStandardOption(const std::vector<std::string>& arguments,
                                        const ProgramUsage& usage, std::ostream& out);
// The same on main's arguments (argv[0] being the program).
std::optional<int> answerStandardOption(int argc, const char* const* argv,
                                        const ProgramUsage& usage, std::ostream& out);

// The GNU version text: "NAME (Virevur) VERSION".
void printVersion(std::ostream& out, std::string_view program);

// The GNU diagnostic for an argument the program does not take: "NAME: unrecognized option
// '--x'" (or "extra operand 'x'" for a non-option) and the pointer to --help.
void printUnrecognized(std::ostream& err, std::string_view program, std::string_view argument);

} // namespace virevur
