#pragma once

#include "platform/FileDialogs.h"
#include "platform/WindowPort.h"
#include "profiles/ProfileStore.h"

#include <filesystem>

namespace virevur
{

// The main page's profile export and import: a file dialog starting in the program's folder,
// then section "Config7" of the chosen file. A failure is told in a message box rather than
// passing for success: an export that could not be written, and an import of a file without a
// profile, which leaves the settings on screen as they were. Window thread; no lock is held
// while a dialog or a message waits for the user.
class ProfileExchange
{
public:
    static constexpr const char* kFilter = "All Files(*.ini)|*.ini||";
    static constexpr const char* kCannotWriteMessage = "无法写入文件";
    static constexpr const char* kNoProfileMessage = "文件中没有配置";

    ProfileExchange(ProfileStore& store, FileDialogs& dialogs, WindowPort& window,
                    std::filesystem::path startFolder);

    // The save dialog (default extension "ini", asks before replacing a file), then the export.
    // True when a file was written; false when the user cancelled or the write failed (told).
    bool exportProfile();
    // The open dialog, then the import into workingSettings (nothing is uploaded or saved).
    // True when settings were loaded; false when the user cancelled or the file held no profile
    // (told).
    bool importProfile();

private:
    ProfileStore& m_store;
    FileDialogs& m_dialogs;
    WindowPort& m_window;
    std::filesystem::path m_startFolder;
};

} // namespace virevur
