#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// One entry of a file dialog's filter: the text the dialog shows and the patterns it matches,
// separated by ';' when there are several ("*.dat", "*.ini;*.txt").
struct FileFilterEntry {
    std::string description;
    std::string patterns;
    bool operator==(const FileFilterEntry&) const = default;
};

// Splits a filter text of the common dialogs' form, pairs of description and patterns separated
// by '|' and ended by "||" ("All Files(*.dat)|*.dat||" gives one entry, shown as
// "All Files(*.dat)" with the pattern "*.dat"). The list ends at the first empty part.
std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

// What a file dialog asks. The macro editor's import and export and the profile import and
// export use the same dialogs with their own filter and extension.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    // In the common dialogs' form, e.g. "All Files(*.dat)|*.dat||".
    std::string filter;
    std::filesystem::path startFolder;
    // Save: appended (after a dot) to a typed name that has no extension; empty for none.
    std::string defaultExtension;
    // Save: ask before replacing an existing file.
    bool overwritePrompt = false;

    static FileDialogRequest open(std::string filter, std::filesystem::path startFolder)
    {
        return {Kind::Open, std::move(filter), std::move(startFolder), {}, false};
    }
    static FileDialogRequest save(std::string filter, std::filesystem::path startFolder,
                                  std::string defaultExtension)
    {
        return {Kind::Save, std::move(filter), std::move(startFolder), std::move(defaultExtension),
                true};
    }
};

// The open and save dialogs of the main window. The Qt window implements it with its file
// dialogs (owned by the main window, modal); tests answer with scripted paths. Window thread.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Shows the dialog and waits for the user: the chosen path, or nothing when the user
    // cancelled. An open dialog only returns a file that exists. Callers hold no lock while
    // this waits.
    virtual std::optional<std::filesystem::path> choose(const FileDialogRequest& request) = 0;
};

} // namespace virevur
