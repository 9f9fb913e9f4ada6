#include "ui/win32/ProgramMessageBox.h"

#include "platform/Unicode.h"

#include <filesystem>
#include <vector>

namespace virevur::win32
{
namespace
{

std::wstring wide(std::string_view text)
{
    const std::u16string converted = utf8ToUtf16(text);
    return std::wstring(converted.begin(), converted.end());
}

} // namespace

std::wstring programName()
{
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return L"Virevur";
    return std::filesystem::path(std::wstring(path.data(), length)).stem().wstring();
}

void showProgramMessage(HWND owner, std::string_view text)
{
    MessageBoxW(owner, wide(text).c_str(), programName().c_str(), MB_OK);
}

} // namespace virevur::win32
