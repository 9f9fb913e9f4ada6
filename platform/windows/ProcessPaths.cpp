#include "platform/ProcessPaths.h"

#include <string>

#include <shlobj.h>
#include <windows.h>

namespace virevur
{

namespace fs = std::filesystem;

fs::path executableDir()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return fs::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

fs::path configHome()
{
    PWSTR folder = nullptr;
    fs::path path;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
        path = folder;
    CoTaskMemFree(folder);
    if (path.empty()) {
        if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData)
            path = appData;
    }
    return path;
}

namespace
{

// Whether a file can be created in the folder. Access rights on Windows are lists that the
// file attributes do not show (Program Files is not read-only, yet only administrators may
// write there), so the folder is asked by trying: a file removed again as soon as it is closed.
bool canCreateFilesIn(const fs::path& folder)
{
    const fs::path probe =
        folder / (L".virevur-write-test-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    const HANDLE handle =
        CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

} // namespace

DataPathInputs processDataPathInputs()
{
    DataPathInputs inputs;
    inputs.programDir = executableDir();
    // An installation keeps the skins and the defaults beside the program.
    inputs.installedDataDir = inputs.programDir;
    inputs.configHome = configHome();
    inputs.isWritable = canCreateFilesIn;
    return inputs;
}

} // namespace virevur
