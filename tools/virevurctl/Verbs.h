#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace virevur::ctl
{

// One verb of virevurctl: its arguments (after the verb), with output and diagnostics going to
// the given streams. Returns the process exit status: 0 success, 1 failure, 2 usage error.
using VerbFunction = int (*)(const std::vector<std::string>& arguments, std::ostream& out,
                             std::ostream& err);

struct Verb {
    const char* name;
    const char* usage; // arguments after the verb, for the usage text
    VerbFunction run;
};

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Profile verbs (ProfileVerbs.cpp).
// profile CONFIG_INI [SLOT]: the profile of SLOT (default: the one named by "CurConfig") after
// loading and repair, one KEY=VALUE line per key in the store's key order.
int runProfile(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Device verbs (DeviceVerbs.cpp).
// reports CONFIG_INI: the feature reports that applying the current profile sends, without a
// device. apply CONFIG_INI: upload the current profile to the attached mouse.
int runReports(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int runApply(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Macro verbs (MacroVerbs.cpp).
// macros MACRO_FILE: per macro in slot order a line "<index> <name> mode=<repeatMode>
// count=<repeatCount> events=<eventCount>", then its event list as the advanced page shows it.
// A missing file is reported and fails.
int runMacros(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Desktop verbs (DesktopVerbs.cpp).
// paths: where the program's data files are, as "name=value" lines (layout, appDir, config,
// macros, skins, and for the per-user layout defaults); seeds the user's folder as the program's
// first start would.
int runPaths(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// autostart on|off|status: writes or removes the user's XDG autostart entry that starts the
// program beside this tool hidden at login; status prints "on" or "off".
int runAutostart(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Prints the usage of every verb.
void printUsage(std::ostream& err);

// Runs the verb named by arguments[0] with the rest; an unknown or missing verb is a usage error.
// --help and --version (anywhere before "--") print the help or the version to out instead.
int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace virevur::ctl
