// SendInput for real: keys and buttons reach a window of the test on the Wine desktop (under the
// X server the test run provides; skipped without one).
#include "platform/windows/WindowsInputSynth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <windows.h>

namespace virevur
{
namespace
{

struct Seen {
    UINT message;
    WPARAM key;
};
std::vector<Seen> seen;

LRESULT CALLBACK recordingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        seen.push_back({message, wParam});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        seen.push_back({message, 0});
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

class WindowsInputSynthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display for the Wine desktop";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordingWindow;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VirevurInputTest";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(WS_EX_TOPMOST, L"VirevurInputTest", L"input test",
                                 WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        SetFocus(window);
        pump(std::chrono::milliseconds(300));
        seen.clear();
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }

    // Handles the window's messages for a while (the events arrive through the X server).
    void pump(std::chrono::milliseconds duration, std::size_t enough = SIZE_MAX)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end && seen.size() < enough) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    HWND window = nullptr;
    WindowsInputSynth input;
};

TEST_F(WindowsInputSynthTest, KeysReachTheFocusedWindowInOrder)
{
    const std::uint8_t keyA = 'A';
    input.key(keyA, input.scanCodeFor(keyA), 0);
    input.key(keyA, input.scanCodeFor(keyA), InputSynth::kKeyUp);
    input.key(VK_CONTROL, input.scanCodeFor(VK_CONTROL), 0);
    input.key(VK_CONTROL, input.scanCodeFor(VK_CONTROL), InputSynth::kKeyUp);
    pump(std::chrono::seconds(5), 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen[0].key, static_cast<WPARAM>('A'));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(seen[1].key, static_cast<WPARAM>('A'));
    EXPECT_EQ(seen[2].key, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(seen[3].message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(WindowsInputSynthTest, ButtonsReachTheWindowUnderThePointer)
{
    SetCursorPos(250, 200);
    pump(std::chrono::milliseconds(200));
    seen.clear();
    input.mouseButton(InputSynth::kRightDown);
    input.mouseButton(InputSynth::kRightUp);
    input.mouseButton(0x0006); // two flags at once: not one event, skipped
    pump(std::chrono::seconds(5), 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_RBUTTONUP));
}

TEST_F(WindowsInputSynthTest, NothingIsSentOnceClosed)
{
    input.close();
    input.key('B', input.scanCodeFor('B'), 0);
    input.key('B', input.scanCodeFor('B'), InputSynth::kKeyUp);
    input.mouseButton(InputSynth::kLeftDown);
    input.mouseButton(InputSynth::kLeftUp);
    pump(std::chrono::milliseconds(500));
    EXPECT_TRUE(seen.empty());
}

TEST(WindowsInputSynthScanCodes, StandardKeysHaveTheirSetOneCodes)
{
    WindowsInputSynth input;
    EXPECT_EQ(input.scanCodeFor('A'), 0x1E);
    EXPECT_EQ(input.scanCodeFor(VK_RETURN), 0x1C);
    EXPECT_EQ(input.scanCodeFor(VK_ESCAPE), 0x01);
}

} // namespace
} // namespace virevur
