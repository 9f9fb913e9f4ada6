// virevurctl macros: the macros of a macro file as the advanced page lists them, the file's
// export and import, and the table's own add, delete and rename.
#include "macros/MacroEventText.h"
#include "macros/MacroFile.h"
#include "platform/IniFile.h"
#include "platform/Unicode.h"
#include "profiles/Decimal.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/Verbs.h"
#include "tools/virevurctl/WindowPorts.h"

#include <filesystem>

namespace virevur::ctl
{

namespace
{

// Loads a macro file that must exist and be one the loader reads as it was written (the window's
// import check): anything else would read as no macros or as zeros, and a write would then
// replace the user's macros with them.
std::optional<std::string> loadExisting(MacroTable& table, const std::filesystem::path& file)
{
    if (const auto reason = unreadableFile(file, false))
        return reason;
    if (const std::vector<std::string> defects = macroFileDefects(file); !defects.empty())
        return utf8FromPath(file) + " is not a macro file: " + defects.front();
    SilentWindowPort window;
    loadMacroFile(table, file, window);
    return std::nullopt;
}

// A macro's name for the terminal: control characters are written as escapes, so that a name
// from a shared file cannot move the cursor, clear the screen or retitle the terminal.
std::string printableName(const std::u16string& name)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    std::u16string plain; // converted in runs, so that surrogate pairs stay together
    for (const char16_t unit : name) {
        const bool c0 = unit < 0x20 || unit == 0x7F;
        // C1 controls (CSI among them) act as escapes on many terminals too.
        const bool c1 = unit >= 0x80 && unit <= 0x9F;
        if (!c0 && !c1) {
            plain += unit;
            continue;
        }
        text += utf16ToUtf8(plain);
        plain.clear();
        if (unit == u'\n')
            text += "\\n";
        else if (unit == u'\r')
            text += "\\r";
        else if (unit == u'\t')
            text += "\\t";
        else {
            text += c0 ? "\\x" : "\\u00";
            text += kHex[unit >> 4];
            text += kHex[unit & 0xF];
        }
    }
    return text + utf16ToUtf8(plain);
}

int save(const Context& context, const MacroTable& table, const std::filesystem::path& file)
{
    if (!saveMacroFile(table, file))
        return failure(context, "cannot write " + utf8FromPath(file));
    return kExitSuccess;
}

// MACRO as an exact name, else as the index of a macro in use.
std::optional<int> findMacro(const MacroTable& table, const std::string& text)
{
    const int byName = table.findMacroByName(utf8ToUtf16(text));
    if (byName < table.macroCount())
        return byName;
    const std::optional<ProfileSlot> index = parseSlot(text);
    if (index && *index >= 0 && *index < table.macroCount())
        return *index;
    return std::nullopt;
}

// Loads MACRO_FILE and finds MACRO in it (the first two arguments); gives the macro's index, or
// sets status to the failure.
std::optional<int> openMacro(const Context& context, MacroTable& table,
                             const std::vector<std::string>& arguments, int& status)
{
    if (const auto reason = loadExisting(table, pathFromUtf8(arguments[0]))) {
        status = failure(context, *reason);
        return std::nullopt;
    }
    const std::optional<int> index = findMacro(table, arguments[1]);
    if (!index)
        status = failure(context, "no macro " + arguments[1] + " in " + arguments[0]);
    return index;
}

// The name as a slot stores it (cut to 19 UTF-16 code units), told when it was cut.
std::u16string storedName(const Context& context, const std::string& name)
{
    MacroRecord record;
    record.setName(utf8ToUtf16(name));
    const std::u16string stored = record.name();
    if (stored != utf8ToUtf16(name))
        context.err << "virevurctl: note: the name is cut to " << MacroRecord::kMaxNameCharacters
                    << " characters: " << printableName(stored) << '\n';
    return stored;
}

// Why name cannot be given to a macro: another macro than `except` has it already.
std::optional<std::string> nameTaken(const MacroTable& table, const std::u16string& name,
                                     int except = -1)
{
    const int existing = table.findMacroByName(name);
    if (existing >= table.macroCount() || existing == except)
        return std::nullopt;
    return "macro " + formatDecimal(existing) + " is named " + printableName(name) + " already";
}

} // namespace

int runMacros(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 1)
        return usageError(context, "macros");
    // Messages of the macro file go to the diagnostics stream.
    StreamWindowPort window(context.err);
    MacroTable table;
    if (!loadMacroFile(table, pathFromUtf8(arguments[0]), window))
        return kExitFailure;
    std::ostream& out = context.out;
    for (int i = 0; i < table.macroCount(); ++i) {
        const MacroRecord& record = table.record(i);
        out << i << ' ' << printableName(record.name()) << " mode=" << int(record.repeatMode)
            << " count=" << record.repeatCount() << " events=" << int(record.eventCount) << '\n';
        for (const std::string& line : macroEventLines(record))
            out << line << '\n';
    }
    return kExitSuccess;
}

int runMacrosExport(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 2)
        return usageError(context, "macros export");
    MacroTable table;
    if (const auto reason = loadExisting(table, pathFromUtf8(arguments[0])))
        return failure(context, *reason);
    return save(context, table, pathFromUtf8(arguments[1]));
}

int runMacrosImport(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 2)
        return usageError(context, "macros import");
    // The window's import followed by its save button.
    MacroTable table;
    if (const auto reason = loadExisting(table, pathFromUtf8(arguments[1])))
        return failure(context, *reason);
    if (const auto reason = unreadableFile(pathFromUtf8(arguments[0]), true))
        return failure(context, *reason);
    return save(context, table, pathFromUtf8(arguments[0]));
}

int runMacrosAdd(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 2)
        return usageError(context, "macros add");
    MacroTable table;
    if (const auto reason = loadExisting(table, pathFromUtf8(arguments[0])))
        return failure(context, *reason);
    if (arguments[1].empty())
        return failure(context, "a macro needs a name");
    if (table.macroCount() >= MacroTable::kSlotCount)
        return failure(context, arguments[0] + " holds " + formatDecimal(MacroTable::kSlotCount) +
                                    " macros already, the most it can hold");
    const std::u16string name = storedName(context, arguments[1]);
    if (const auto reason = nameTaken(table, name))
        return failure(context, *reason);
    const MacroTable::AddResult added = table.addMacro(name);
    if (const int status = save(context, table, pathFromUtf8(arguments[0])); status != kExitSuccess)
        return status;
    context.out << added.index << ' ' << printableName(table.record(added.index).name()) << '\n';
    return kExitSuccess;
}

int runMacrosDelete(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 2)
        return usageError(context, "macros delete");
    MacroTable table;
    int status = kExitSuccess;
    const std::optional<int> index = openMacro(context, table, arguments, status);
    if (!index)
        return status;
    const int last = table.macroCount() - 1;
    table.deleteMacro(*index);
    if (status = save(context, table, pathFromUtf8(arguments[0])); status != kExitSuccess)
        return status;
    // Buttons select macros by slot, and the stored profiles are not rewritten.
    if (*index < last)
        context.err << "virevurctl: note: macros " << *index + 1 << " to " << last
                    << " moved down one slot; buttons with macro codes "
                    << MacroTable::kFirstMacroCode + *index + 1 << " to "
                    << MacroTable::kFirstMacroCode + last << " now play the macro after theirs\n";
    return kExitSuccess;
}

int runMacrosRename(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 3)
        return usageError(context, "macros rename");
    MacroTable table;
    int status = kExitSuccess;
    const std::optional<int> index = openMacro(context, table, arguments, status);
    if (!index)
        return status;
    if (arguments[2].empty())
        return failure(context, "a macro needs a name");
    const std::u16string name = storedName(context, arguments[2]);
    if (const auto reason = nameTaken(table, name, *index))
        return failure(context, *reason);
    MacroRecord record = table.record(*index);
    record.setName(name);
    table.setRecord(*index, record);
    if (status = save(context, table, pathFromUtf8(arguments[0])); status != kExitSuccess)
        return status;
    context.out << *index << ' ' << printableName(name) << '\n';
    return kExitSuccess;
}

} // namespace virevur::ctl
