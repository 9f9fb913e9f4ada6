#pragma once

#include <windows.h>

namespace virevur
{

// A borderless window of the program whose messages go to a C++ object: the main window, the
// picker lists and the warning. The object outlives its window handle (destroy() first). Window
// thread only.
class SkinnedWindow
{
public:
    virtual ~SkinnedWindow();
    SkinnedWindow(const SkinnedWindow&) = delete;
    SkinnedWindow& operator=(const SkinnedWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    void destroy();

protected:
    SkinnedWindow() = default;
    // Creates the window (class registered on first use); false when the system refused.
    bool create(DWORD exStyle, DWORD style, const wchar_t* title, int x, int y, int width,
                int height, HWND owner);
    // The window's messages; defaultHandling for what it leaves to the system.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
};

// The client point of a mouse message's lParam (signed: a captured pointer can be left of or
// above the window).
inline POINT messagePoint(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace virevur
