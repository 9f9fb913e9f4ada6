#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace virevur::ctl
{

// Whether the program's data files read cleanly: everything it reads is there, every value is a
// whole number that fits the reader's buffer, and nothing needs the repair or the refusals that
// the program applies on its own. One line per problem; empty when the file reads cleanly.

// "config.ini": "CurConfig" names a profile 1 to 5; the sections "Config1" to "Config5" hold
// every key; each profile keeps the ranges and invariants, and its buttons hold codes the mouse
// takes.
std::vector<std::string> profileStoreProblems(const std::filesystem::path& configIni);

// A macro file: what the import refuses (macroFileDefects: a [Macros] section whose "macroNum" is
// 0 to 12, one record of 3192 characters per macro), then records of digits only, each
// three-digit field at most 255, with a name that ends within its 20 units.
std::vector<std::string> macroFileProblems(const std::filesystem::path& macroFile);

} // namespace virevur::ctl
