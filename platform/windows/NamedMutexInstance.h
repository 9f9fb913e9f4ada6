#pragma once

#include <string>

namespace virevur
{

// The single-instance guard on Windows: a named mutex in the user's session ("Local\" plus the
// name), created by the first start and held until that process ends (Windows releases it then,
// however the process ends). A later start finds it and should hand over to the running instance
// (restore its window) and end. Toolkit-free; the window that is restored is the caller's.
class NamedMutexInstance
{
public:
    static constexpr const wchar_t* kName = L"ZERA_VidurApp";

    explicit NamedMutexInstance(std::wstring name = kName);
    ~NamedMutexInstance();
    NamedMutexInstance(const NamedMutexInstance&) = delete;
    NamedMutexInstance& operator=(const NamedMutexInstance&) = delete;

    // True when this is the first instance (this object created the mutex), and also when the
    // mutex cannot be made at all: a guard that fails must not keep the program from starting.
    // False when another instance holds it. Once true, stays true.
    bool acquire();

private:
    std::wstring m_name;
    void* m_handle = nullptr;
    bool m_first = false;
};

// A start's hand-over: takes guard; when another instance holds it, restores that instance's
// window (the top-level window titled windowTitle, where one exists) and returns true: this start
// should end without making anything of its own. False: this is the first instance, and guard
// must live as long as the program.
bool handOverToRunningInstance(NamedMutexInstance& guard, const wchar_t* windowTitle = L"Virevur");

} // namespace virevur
