#include "platform/windows/RunKeyAutostart.h"

#include "platform/Unicode.h"

#include <vector>

#include <windows.h>

namespace virevur
{

RunKeyAutostart::RunKeyAutostart(std::filesystem::path program, std::wstring runKey,
                                 std::wstring approvedKey)
    : m_program(std::move(program)), m_runKey(std::move(runKey)),
      m_approvedKey(std::move(approvedKey))
{
}

std::string RunKeyAutostart::entryPath() const
{
    const std::wstring path = L"HKEY_CURRENT_USER\\" + m_runKey + L"\\" + kValueName;
    return utf16ToUtf8(std::u16string(path.begin(), path.end()));
}

std::wstring RunKeyAutostart::command(const std::filesystem::path& program)
{
    // Quoted, since the path may hold spaces (C:\Program Files\...); a path cannot hold quotes.
    return L"\"" + program.wstring() + L"\" --hidden";
}

bool RunKeyAutostart::enable() const
{
    const std::wstring text = command(m_program);
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (RegSetKeyValueW(HKEY_CURRENT_USER, m_runKey.c_str(), kValueName, REG_SZ, text.c_str(),
                        bytes) != ERROR_SUCCESS)
        return false;
    // An entry switched off in the Task Manager stays off whatever the Run value says; turning
    // the start at login on means turning that off as well.
    const LSTATUS removed =
        RegDeleteKeyValueW(HKEY_CURRENT_USER, m_approvedKey.c_str(), kValueName);
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

bool RunKeyAutostart::disable() const
{
    const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, m_runKey.c_str(), kValueName);
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

bool RunKeyAutostart::enabled() const
{
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, m_runKey.c_str(), kValueName,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, nullptr,
                     nullptr) != ERROR_SUCCESS)
        return false;
    // The Task Manager's switch: a binary value whose first byte is 2 when the entry is on and 3
    // when the user switched it off.
    std::vector<BYTE> approved(12);
    DWORD size = static_cast<DWORD>(approved.size());
    if (RegGetValueW(HKEY_CURRENT_USER, m_approvedKey.c_str(), kValueName, RRF_RT_REG_BINARY,
                     nullptr, approved.data(), &size) == ERROR_SUCCESS &&
        size > 0 && (approved[0] & 1) != 0)
        return false;
    return true;
}

} // namespace virevur
