#include "platform/windows/Win32FileDialogs.h"

#include "platform/Unicode.h"

#include <commdlg.h>

#include <vector>

namespace virevur
{
namespace
{

std::wstring wide(std::string_view text)
{
    const std::u16string converted = utf8ToUtf16(text);
    return std::wstring(converted.begin(), converted.end());
}

// Room for the longest path the system handles (with the \\?\ prefix), not just MAX_PATH.
constexpr std::size_t kPathRoom = 32768;

} // namespace

std::wstring commonDialogFilter(std::string_view filter)
{
    std::wstring list;
    for (const FileFilterEntry& entry : parseFileFilter(filter)) {
        list += wide(entry.description);
        list += L'\0';
        list += wide(entry.patterns);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

std::optional<std::filesystem::path> Win32FileDialogs::choose(const FileDialogRequest& request)
{
    const std::wstring filter = commonDialogFilter(request.filter);
    const std::wstring startFolder = request.startFolder.wstring();
    const std::wstring extension = wide(request.defaultExtension);
    std::vector<wchar_t> file(kPathRoom, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_owner;
    // An empty list (no entry) would show as a filter box holding nothing: leave it out then.
    dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    // The program's files are found by absolute paths, but the current folder belongs to the
    // whole process, with its worker threads: a dialog must not move it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;

    BOOL chosen = FALSE;
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        if (request.overwritePrompt)
            dialog.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog);
    } else {
        dialog.Flags |= OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameW(&dialog);
    }
    if (!chosen || file[0] == L'\0')
        return std::nullopt;
    return std::filesystem::path(file.data());
}

} // namespace virevur
