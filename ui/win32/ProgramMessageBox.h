#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <windows.h>

namespace virevur::win32
{

// The program's name as its message boxes show it: the executable's file name without its
// extension ("virevur" for virevur.exe).
std::wstring programName();

// The program's message box: the UTF-8 text, the program's name as caption, one OK button,
// modal to owner (which may be null). Returns when the user has dismissed it. Owner's thread.
void showProgramMessage(HWND owner, std::string_view text);

// Message boxes asked for from any thread, shown by the owner's thread. A call from another
// thread sends the owner message() and waits until the box has been dismissed there; the
// owner's window procedure hands that message to handle(). The box is shown only for requests
// made through this object: the message may come from anywhere on the desktop, so it carries
// no pointer, only the number of a waiting request.
class MessageBoxRelay
{
public:
    // owner: the main window; its thread shows the boxes.
    explicit MessageBoxRelay(HWND owner) : m_owner(owner) {}

    // The registered message the owner forwards to handle().
    static UINT message();

    // Shows text in the program's message box on the owner's thread and returns once it was
    // dismissed, or at once (showing nothing) when the owner window is gone. Any thread; callers
    // hold no lock the owner's thread may wait for.
    void showMessage(std::string_view text);

    // For the owner's window procedure: true (and result set) when message was this relay's.
    bool handle(UINT windowMessage, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    HWND m_owner;
    std::mutex m_lock;
    std::uint32_t m_nextRequest = 0;
    std::map<std::uint32_t, std::string> m_waiting; // texts of the requests sent, by number
};

} // namespace virevur::win32
