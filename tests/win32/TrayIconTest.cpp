// The tray icon and its balloons for real, in the notification area that Wine draws in a window
// of its own when the X server has none (under the X server of the test run; skipped without
// one). The user's clicks are real input on the icon's window.
#include "platform/windows/Win32BalloonNotifier.h"
#include "platform/windows/Win32TrayIcon.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>

namespace virevur
{
namespace
{

using test::className;
using test::pumpUntil;
using test::trayIconWindows;

// Balloons show as tooltip windows of the notification area's process.
int visibleBalloons()
{
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM counter) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != GetCurrentProcessId() && IsWindowVisible(window) &&
                className(window) == L"tooltips_class32")
                ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class Win32TrayIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display for the Wine desktop";
        before = trayIconWindows();
        tray.emplace(LoadIconW(nullptr, IDI_APPLICATION));
        tray->notify = [this](int id, int message) { seen.push_back({id, message}); };
    }

    // The icon windows that came since the test began.
    std::vector<HWND> newIcons() const
    {
        std::vector<HWND> added;
        for (const HWND icon : trayIconWindows())
            if (!before.contains(icon))
                added.push_back(icon);
        return added;
    }
    HWND waitForNewIcon()
    {
        pumpUntil([this] { return newIcons().size() == 1; });
        const std::vector<HWND> added = newIcons();
        return added.size() == 1 ? added.front() : nullptr;
    }
    bool saw(int message) const
    {
        return std::find(seen.begin(), seen.end(), Action{TrayIcon::kIconId, message}) !=
               seen.end();
    }

    struct Action {
        int id;
        int message;
        bool operator==(const Action&) const = default;
    };
    std::set<HWND> before;
    std::optional<Win32TrayIcon> tray;
    std::vector<Action> seen;
};

TEST_F(Win32TrayIconTest, AddShowsOneIconAndRemoveTakesItAway)
{
    EXPECT_TRUE(tray->hostAvailable());
    // Later starts find the main window by its title: the icon's own window must not answer.
    EXPECT_EQ(FindWindowW(nullptr, L"Virevur"), nullptr);
    tray->add();
    EXPECT_TRUE(tray->shown());
    ASSERT_NE(waitForNewIcon(), nullptr);
    tray->add(); // replaces the icon: still one
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(newIcons().size(), 1u);

    tray->remove();
    EXPECT_FALSE(tray->shown());
    EXPECT_TRUE(pumpUntil([this] { return newIcons().empty(); }));
    tray->remove(); // nothing shown: nothing happens
    EXPECT_FALSE(tray->shown());
}

// What the user does to the icon and what the owner hears of it.
struct ClickCase {
    const char* name;
    DWORD buttonDown;
    int clicks;
    int expected;   // the mouse message notify must see
    int unexpected; // one it must not
};

// Test names show the case's name rather than its bytes.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class Win32TrayIconClicks : public Win32TrayIconTest,
                            public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(Win32TrayIconClicks, ReachTheOwnerAsItsMouseMessage)
{
    const ClickCase& c = GetParam();
    tray->add();
    const HWND icon = waitForNewIcon();
    ASSERT_NE(icon, nullptr);
    RECT area{};
    GetWindowRect(icon, &area);
    test::clickAt({(area.left + area.right) / 2, (area.top + area.bottom) / 2}, c.buttonDown,
                  c.clicks);
    EXPECT_TRUE(pumpUntil([&] { return saw(c.expected); }, std::chrono::seconds(5)));
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(saw(c.unexpected));
    for (const Action& action : seen) {
        EXPECT_EQ(action.id, TrayIcon::kIconId);
        // Only the messages the interface names reach the owner (no presses, no moves).
        EXPECT_TRUE(action.message == TrayIcon::kLeftButtonUp ||
                    action.message == TrayIcon::kLeftDoubleClick ||
                    action.message == TrayIcon::kRightButtonUp ||
                    action.message == TrayIcon::kMiddleButtonUp)
            << action.message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Icon, Win32TrayIconClicks,
    ::testing::Values(ClickCase{"DoubleClick", MOUSEEVENTF_LEFTDOWN, 2, TrayIcon::kLeftDoubleClick,
                                TrayIcon::kRightButtonUp},
                      ClickCase{"SingleClick", MOUSEEVENTF_LEFTDOWN, 1, TrayIcon::kLeftButtonUp,
                                TrayIcon::kLeftDoubleClick},
                      ClickCase{"RightClick", MOUSEEVENTF_RIGHTDOWN, 1, TrayIcon::kRightButtonUp,
                                TrayIcon::kLeftDoubleClick}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32TrayIconTest, BalloonOnTheShownIconIsAnsweredWithAnId)
{
    tray->add();
    ASSERT_NE(waitForNewIcon(), nullptr);
    Win32BalloonNotifier notifier(*tray);
    std::vector<std::optional<DesktopNotifier::NotificationId>> answers;
    auto record = [&](std::optional<DesktopNotifier::NotificationId> id) { answers.push_back(id); };
    notifier.notify("DPI 1600 (level 2)", 0, record);
    notifier.notify("配置3", 0, record);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0] && answers[1]);
    EXPECT_NE(*answers[0], 0u);
    EXPECT_NE(*answers[0], *answers[1]);
    EXPECT_TRUE(pumpUntil([] { return visibleBalloons() > 0; }));
    EXPECT_FALSE(tray->balloonIconShown());
    EXPECT_EQ(newIcons().size(), 1u); // on the program's icon, no other
}

TEST_F(Win32TrayIconTest, BalloonWithoutTheIconBringsATemporaryOneThatGoesWithIt)
{
    Win32BalloonNotifier notifier(*tray);
    std::optional<DesktopNotifier::NotificationId> answer;
    notifier.notify("DPI 3200 (level 1)", 0, [&](auto id) { answer = id; });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(tray->balloonIconShown());
    EXPECT_NE(waitForNewIcon(), nullptr);
    EXPECT_TRUE(pumpUntil([] { return visibleBalloons() > 0; }));
    notifier.notify("配置2", 0, [&](auto id) { answer = id; }); // replaces: still one icon
    EXPECT_EQ(newIcons().size(), 1u);
    EXPECT_FALSE(tray->shown());

    tray->add(); // the program's icon takes the temporary one's place
    EXPECT_FALSE(tray->balloonIconShown());
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(newIcons().size(), 1u);

    tray.reset(); // the program ends: no icon stays behind
    EXPECT_TRUE(pumpUntil([this] { return newIcons().empty(); }));
}

} // namespace
} // namespace virevur
