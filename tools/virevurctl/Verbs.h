#pragma once

#include "tools/virevurctl/Services.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace virevur::ctl
{

// One verb of virevurctl: its arguments (after the verb), with output and diagnostics going to
// the context's streams. Returns the process exit status: 0 success, 1 failure (one line on the
// error stream says why), 2 usage error (the usage goes to the error stream).
using VerbFunction = int (*)(const std::vector<std::string>& arguments, const Context& context);

struct Verb {
    const char* name;
    const char* usage; // arguments after the verb, for the usage text
    VerbFunction run;
};

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Profile verbs (ProfileVerbs.cpp, ProfileEditVerbs.cpp).
// profile CONFIG_INI [SLOT]: the profile of SLOT (default: the one named by "CurConfig") after
// loading and repair, one KEY=VALUE line per key in the store's key order.
int runProfile(const std::vector<std::string>& arguments, const Context& context);
// profile set CONFIG_INI SLOT KEY=VALUE...: sets keys of profile SLOT (1 to 5) all at once and
// saves the section in one write. The result must keep the model's ranges and invariants and
// every assigned button code must be one the mouse takes; nothing is moved to keep them (unlike
// the window), so a result that breaks one is refused and nothing is written. Button values are
// numbers or function names of the program's skin, matched exactly.
int runProfileSet(const std::vector<std::string>& arguments, const Context& context);
// profile use [--no-apply] CONFIG_INI SLOT: SLOT becomes the current profile ("CurConfig" and
// a copy in "Config6"); when the mouse is attached and can be written, the profile is uploaded
// as `apply` does. --no-apply only writes the file.
int runProfileUse(const std::vector<std::string>& arguments, const Context& context);
// profile export CONFIG_INI SLOT FILE: profile SLOT into the exchange section "Config7" of FILE.
// profile import CONFIG_INI SLOT FILE: the exchange section of FILE into profile SLOT; a FILE
// without that section is refused and nothing is written.
int runProfileExport(const std::vector<std::string>& arguments, const Context& context);
int runProfileImport(const std::vector<std::string>& arguments, const Context& context);

// Device verbs (DeviceVerbs.cpp).
// reports CONFIG_INI: the feature reports that applying the current profile sends, without a
// device. apply CONFIG_INI: upload the current profile to the attached mouse.
int runReports(const std::vector<std::string>& arguments, const Context& context);
int runApply(const std::vector<std::string>& arguments, const Context& context);

// Macro verbs (MacroVerbs.cpp).
// macros MACRO_FILE: per macro in slot order a line "<index> <name> mode=<repeatMode>
// count=<repeatCount> events=<eventCount>", then its event list as the advanced page shows it.
// A missing file is reported and fails.
int runMacros(const std::vector<std::string>& arguments, const Context& context);
// macros export MACRO_FILE OUT and macros import MACRO_FILE IN: the macro file's export (the
// macros of MACRO_FILE written to OUT) and import (the macros of IN replace those of
// MACRO_FILE; a file without a macro section is refused).
int runMacrosExport(const std::vector<std::string>& arguments, const Context& context);
int runMacrosImport(const std::vector<std::string>& arguments, const Context& context);
// macros add MACRO_FILE NAME, macros delete MACRO_FILE MACRO, macros rename MACRO_FILE MACRO
// NEW_NAME: the macro table's operations as the editor does them, then one write of the file.
// MACRO is a macro's exact name or, when no macro has that name, its index. Names longer than
// 19 characters are cut to 19; add and rename print "<index> <name as stored>".
int runMacrosAdd(const std::vector<std::string>& arguments, const Context& context);
int runMacrosDelete(const std::vector<std::string>& arguments, const Context& context);
int runMacrosRename(const std::vector<std::string>& arguments, const Context& context);

// Doctor (Doctor.cpp).
// doctor [--json]: checks the mouse, its nodes and rule, the session's synthetic input, the
// tray, the data files and the skin, one line each with the command that fixes a failed one.
// Exit status 0 when every check passed, 1 otherwise.
int runDoctor(const std::vector<std::string>& arguments, const Context& context);

// Skin verbs (SkinVerbs.cpp).
// skin check DIR: the skin part of the doctor on any folder, one line per problem.
// skin render DIR PAGE OUT.png: a page drawn with the window's own painter, offscreen.
int runSkinCheck(const std::vector<std::string>& arguments, const Context& context);
int runSkinRender(const std::vector<std::string>& arguments, const Context& context);

// Desktop verbs (DesktopVerbs.cpp).
// paths: where the program's data files are, as "name=value" lines (layout, appDir, config,
// macros, skins, and for the per-user layout defaults); seeds the user's folder as the program's
// first start would.
int runPaths(const std::vector<std::string>& arguments, const Context& context);
// autostart on|off|status: writes or removes the user's XDG autostart entry that starts the
// program beside this tool hidden at login; status prints "on" or "off".
int runAutostart(const std::vector<std::string>& arguments, const Context& context);

// Prints the usage of every verb.
void printUsage(std::ostream& err);

// A usage error of one verb (its full name, e.g. "profile set"): the reason, when given, and
// that verb's usage line on the context's error stream. Returns kExitUsage.
int usageError(const Context& context, std::string_view verb, std::string_view reason = {});

// A failure: "virevurctl: " + reason on the context's error stream. Returns kExitFailure.
int failure(const Context& context, std::string_view reason);

// Runs the verb named by the first one or two arguments with the rest; an unknown or missing
// verb is a usage error. --help and --version (anywhere before "--") print the help or the
// version to out instead. Without services, the real ones of this process are used.
int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int dispatch(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             const Services& services);

} // namespace virevur::ctl
