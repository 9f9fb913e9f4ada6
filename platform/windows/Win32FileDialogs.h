#pragma once

#include "platform/FileDialogs.h"

#include <string>

#include <windows.h>

namespace virevur
{

// The common open and save dialogs (GetOpenFileNameW, GetSaveFileNameW) in the Explorer style,
// modal to the owner window, the read-only check box hidden. The filter comes from the request's
// "a|b||" text; a save appends the default extension (three characters at most, as the common
// dialogs take it) to a typed name without one and asks before replacing a file when the request
// says so; an open returns only a file that exists. Paths keep every character (wide
// throughout), and the process's current folder stays where it was. Window thread of the owner.
class Win32FileDialogs final : public FileDialogs
{
public:
    explicit Win32FileDialogs(HWND owner) : m_owner(owner) {}

    std::optional<std::filesystem::path> choose(const FileDialogRequest& request) override;

private:
    HWND m_owner;
};

// The filter list of the common dialogs for a filter text of the form "a|b||": each description
// and pattern ended by a NUL, the list by a second NUL.
std::wstring commonDialogFilter(std::string_view filter);

} // namespace virevur
