#include "platform/windows/NamedMutexInstance.h"

#include <windows.h>

namespace virevur
{

NamedMutexInstance::NamedMutexInstance(std::wstring name) : m_name(L"Local\\" + std::move(name)) {}

NamedMutexInstance::~NamedMutexInstance()
{
    if (m_handle)
        CloseHandle(m_handle);
}

bool NamedMutexInstance::acquire()
{
    if (m_first)
        return true;
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
    const HANDLE handle = CreateMutexW(nullptr, FALSE, m_name.c_str());
    const DWORD error = GetLastError();
    if (!handle)
        return error != ERROR_ACCESS_DENIED; // another user's instance holds a mutex of the name
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return false;
    }
    m_handle = handle;
    m_first = true;
    return true;
}

bool handOverToRunningInstance(NamedMutexInstance& guard, const wchar_t* windowTitle)
{
    if (guard.acquire())
        return false;
    if (HWND running = FindWindowW(nullptr, windowTitle))
        ShowWindow(running, SW_RESTORE);
    return true;
}

} // namespace virevur
