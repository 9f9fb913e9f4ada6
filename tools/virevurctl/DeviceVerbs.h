#pragma once

#include <filesystem>
#include <iosfwd>

namespace virevur
{

// `virevurctl reports CONFIG_INI`: the reports that applying the current profile of CONFIG_INI
// sends, in order, one per line as the first four bytes in lower-case hex ("07 10 01 01").
// Works on a copy of the file and the simulated mouse: touches no device and writes nothing
// beside its own temporary folder. A slot holding the colour-key code is printed as sent and
// noted on err as "refused K<n>: code 19". Returns the exit status.
int reportsVerb(const std::filesystem::path& configIni, std::ostream& out, std::ostream& err);

// `virevurctl apply CONFIG_INI`: uploads the current profile of CONFIG_INI to the attached mouse,
// as the program does at start-up (which also writes "CurConfig", "Config6" and the current
// profile's section of CONFIG_INI). Exit status 1 with a message on err when no usable mouse is
// attached.
int applyVerb(const std::filesystem::path& configIni, std::ostream& out, std::ostream& err);

} // namespace virevur
