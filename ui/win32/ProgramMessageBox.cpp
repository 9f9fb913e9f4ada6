#include "ui/win32/ProgramMessageBox.h"

#include "platform/Unicode.h"

#include <filesystem>
#include <optional>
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

UINT MessageBoxRelay::message()
{
    static const UINT registered = RegisterWindowMessageW(L"Virevur.ShowMessageBox");
    return registered;
}

void MessageBoxRelay::showMessage(std::string_view text)
{
    if (GetWindowThreadProcessId(m_owner, nullptr) == GetCurrentThreadId()) {
        showProgramMessage(m_owner, text);
        return;
    }
    std::uint32_t number;
    {
        const std::lock_guard hold(m_lock);
        number = ++m_nextRequest;
        m_waiting.emplace(number, std::string(text));
    }
    // A sent message is handled by the window thread whenever it takes messages, also inside a
    // modal loop of its own, and the call returns once the handler has, or at once when the
    // window has gone (the program is ending then, and no box is shown).
    SendMessageW(m_owner, message(), static_cast<WPARAM>(number), 0);
    const std::lock_guard hold(m_lock);
    m_waiting.erase(number);
}

bool MessageBoxRelay::handle(UINT windowMessage, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (windowMessage != message())
        return false;
    result = 0;
    std::optional<std::string> text;
    {
        const std::lock_guard hold(m_lock);
        const auto request = m_waiting.find(static_cast<std::uint32_t>(wParam));
        if (request != m_waiting.end()) {
            text = std::move(request->second);
            // Shown once, even should the same number arrive again meanwhile.
            m_waiting.erase(request);
        }
    }
    if (text)
        showProgramMessage(m_owner, *text);
    return true;
}

} // namespace virevur::win32
