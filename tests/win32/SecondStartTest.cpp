// A second start of the program: it finds the first holding the single-instance guard, brings
// the first one's window back and ends (on the Wine desktop; skipped without an X display).
#include "platform/windows/NamedMutexInstance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace virevur
{
namespace
{

TEST(SecondStartTest, RestoresTheRunningWindowAndEnds)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display for the Wine desktop";
    // A name and a title of this test's own, so that no other program's window is touched.
    const std::wstring name = L"VirevurSecondStartTest-" + std::to_wstring(GetCurrentProcessId());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VirevurSecondStartTestWindow";
    RegisterClassW(&windowClass);
    const HWND running =
        CreateWindowExW(0, windowClass.lpszClassName, name.c_str(), WS_POPUP | WS_VISIBLE, 60, 60,
                        200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(running, nullptr);
    ShowWindow(running, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(running));

    NamedMutexInstance first(name);
    EXPECT_FALSE(handOverToRunningInstance(first, name.c_str())) << "the first start runs";
    EXPECT_TRUE(IsIconic(running)) << "the first start brought a window back";

    NamedMutexInstance second(name);
    EXPECT_TRUE(handOverToRunningInstance(second, name.c_str())) << "a second start runs";
    EXPECT_FALSE(IsIconic(running));
    EXPECT_TRUE(IsWindowVisible(running));

    // Without the first one's window the second start still ends.
    NamedMutexInstance third(name);
    EXPECT_TRUE(handOverToRunningInstance(third, L"VirevurSecondStartTest-no-such-window"));
    DestroyWindow(running);
}

} // namespace
} // namespace virevur
