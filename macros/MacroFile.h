#pragma once

#include "macros/MacroTable.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

class IniDocument;
class WindowPort;

// The macro file: an INI file with one section "Macros", key "macroNum" (the number of macros)
// and keys "0", "1", ... each holding one record as 1064 three-digit decimal fields (3192
// characters): the 44 header bytes in record order, then per event code, action, delay low,
// delay high. All functions run on the window thread.

inline constexpr std::string_view kMacroSection = "Macros";
inline constexpr std::size_t kMacroFieldCount = MacroRecord::kSize;

// What the window says when an import or a save cannot go ahead; the table stays as it was.
inline constexpr const char* kNoMacrosMessage = "文件中没有宏";
inline constexpr const char* kCannotWriteMacrosMessage = "无法写入文件";

// The 3192-character value of a record, and back. Characters are UTF-16 code units (the value
// is given as UTF-8): field f is code units 3f .. 3f + 2. Missing or non-numeric fields read as
// 0; a field above 255 keeps its low 8 bits ("300" gives 44).
std::string encodeMacroRecord(const MacroRecord& record);
MacroRecord decodeMacroRecord(std::string_view value);

// Reads the file into the table: macroCount from "macroNum" (two characters at most, clamped
// into 0..12), slots 0 .. macroCount - 1 from their keys (slots above keep what they held), the
// last macro becomes current. A missing file shows "找不到配置文件" through window and leaves an
// empty table (the slots keep their contents). Returns whether the file existed.
bool loadMacroFile(MacroTable& table, const std::filesystem::path& path, WindowPort& window);

// Writes "macroNum" and one key per macro in use in one file write (IniDocument::save);
// other sections and keys of an existing file survive, including record keys of an earlier,
// longer save. Returns whether the write succeeded (callers in the window ignore it).
bool saveMacroFile(const MacroTable& table, const std::filesystem::path& path);

// The working macro file is written only by the save button and by the restore of defaults.
bool saveWorkingMacros(const MacroTable& table, const std::filesystem::path& macroPath);

// The macro half of restoring the defaults: loads defaultMacroPath ("defMacro.dat" in the skin
// folder), runs refreshPage (the advanced page refreshes its list and repaints when it is open;
// may be empty), then saves the working macro file.
void restoreDefaultMacros(MacroTable& table, const std::filesystem::path& defaultMacroPath,
                          const std::filesystem::path& macroPath, WindowPort& window,
                          const std::function<void()>& refreshPage = {});

// Why a file is not a macro file the loader reads as it was written, one line per defect; empty
// when it is one. Defects: no [Macros] section (a missing or unreadable file has none),
// "macroNum" missing or not a number of macros from 0 to 12 as the loader reads it, a record key
// below "macroNum" missing, a record that is not 3192 characters long. Loading such a file would
// fill the table with zeros (or with nothing), so an import refuses it. Stale record keys at or
// above "macroNum" and other sections are no defect. The window's import, virevurctl and its
// doctor all ask this one check.
std::vector<std::string> macroFileDefects(const IniDocument& document);
std::vector<std::string> macroFileDefects(const std::filesystem::path& file);

// Import on a path the user has chosen: a file with a defect (macroFileDefects) is refused with
// kNoMacrosMessage through window and leaves the table as it was; otherwise the file replaces the
// table (the working macro file changes only when the user saves). Returns whether it did.
bool importMacros(MacroTable& table, const std::filesystem::path& path, WindowPort& window);
// Export to a path the user has chosen; returns whether the file was written.
inline bool exportMacros(const MacroTable& table, const std::filesystem::path& path)
{
    return saveMacroFile(table, path);
}

} // namespace virevur
