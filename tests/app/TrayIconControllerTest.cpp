#include "app/TrayIconController.h"
#include "platform/fake/RecordingTrayIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace virevur
{
namespace
{

using Log = std::vector<std::string>;

// The main window as the platform moves it, writing each command into the shared log.
class FakeTrayWindow final : public TrayWindow
{
public:
    explicit FakeTrayWindow(Log& log) : m_log(log) {}

    void show() override
    {
        m_log.emplace_back("show");
        m_visible = true;
    }
    void restore() override
    {
        m_log.emplace_back("restore");
        m_visible = true;
        m_minimised = false;
    }
    void minimise() override
    {
        m_log.emplace_back("minimise");
        m_visible = true;
        m_minimised = true;
    }
    void hide() override
    {
        m_log.emplace_back("hide");
        m_visible = false;
    }
    WindowVisibility visibility() const override
    {
        if (!m_visible)
            return WindowVisibility::Hidden;
        return m_minimised ? WindowVisibility::Minimised : WindowVisibility::Shown;
    }
    int openTrayMenu() override
    {
        m_log.emplace_back("menu");
        return menuChoice;
    }

    int menuChoice = 0; // what the user picks from the menu: 0 clicks elsewhere

private:
    Log& m_log;
    bool m_visible = true;
    bool m_minimised = false;
};

class TrayIconControllerTest : public ::testing::Test
{
protected:
    TrayIconControllerTest()
    {
        controller.closeProgram = [this] { log.emplace_back("close"); };
    }

    // Hidden into the tray, with the log emptied.
    void hideIntoTray()
    {
        controller.addTrayIcon();
        ASSERT_EQ(controller.visibility(), WindowVisibility::Hidden);
        log.clear();
    }

    Log log;
    FakeTrayWindow window{log};
    RecordingTrayIcon tray{&log};
    TrayIconController controller{window, &tray};
};

TEST_F(TrayIconControllerTest, HideAddsTheIconThenMinimisesAndHides)
{
    EXPECT_EQ(controller.visibility(), WindowVisibility::Shown);
    controller.addTrayIcon();
    EXPECT_EQ(log, (Log{"add icon", "minimise", "hide"}));
    EXPECT_EQ(controller.visibility(), WindowVisibility::Hidden);
    EXPECT_TRUE(controller.iconShown());
}

TEST_F(TrayIconControllerTest, ANotificationForAnotherIconReturnsOneAndChangesNothing)
{
    hideIntoTray();
    window.menuChoice = TrayIconController::kShowCommand;
    for (const int id : {0, 152, 154, -153})
        for (const int message : {TrayIcon::kLeftDoubleClick, TrayIcon::kRightButtonUp}) {
            EXPECT_EQ(controller.onTrayNotify(id, message), 1) << id;
            EXPECT_TRUE(log.empty()) << id << " " << message;
        }
    EXPECT_EQ(controller.visibility(), WindowVisibility::Hidden);
    EXPECT_TRUE(tray.shown());
}

TEST_F(TrayIconControllerTest, WhatEachActionOnTheIconDoes)
{
    const struct {
        const char* what;
        int message;
        int menuChoice;
        Log expected;
        WindowVisibility after;
    } cases[] = {
        {"single left click", TrayIcon::kLeftButtonUp, 0, {}, WindowVisibility::Hidden},
        {"middle click", TrayIcon::kMiddleButtonUp, 0, {}, WindowVisibility::Hidden},
        {"pointer move", 0x200, 0, {}, WindowVisibility::Hidden},
        {"double-click",
         TrayIcon::kLeftDoubleClick,
         0,
         {"remove icon", "show", "restore"},
         WindowVisibility::Shown},
        {"menu, clicked elsewhere",
         TrayIcon::kRightButtonUp,
         0,
         {"menu"},
         WindowVisibility::Hidden},
        {"menu, show",
         TrayIcon::kRightButtonUp,
         TrayIconController::kShowCommand,
         {"menu", "show", "restore", "remove icon"},
         WindowVisibility::Shown},
        {"menu, exit",
         TrayIcon::kRightButtonUp,
         TrayIconController::kExitCommand,
         {"menu", "close"},
         WindowVisibility::Hidden},
    };
    for (const auto& c : cases) {
        hideIntoTray();
        window.menuChoice = c.menuChoice;
        tray.click(c.message); // as the notification area reports it
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(controller.visibility(), c.after) << c.what;
        EXPECT_EQ(controller.onTrayNotify(TrayIcon::kIconId, 0x200), 0) << c.what;
        controller.removeTrayIcon();
        window.restore();
    }
}

TEST_F(TrayIconControllerTest, AMenuTheHostDrewGivesTheSameCommands)
{
    hideIntoTray();
    tray.chooseFromHostMenu(TrayIconController::kShowCommand);
    EXPECT_EQ(log, (Log{"show", "restore", "remove icon"}));
    log.clear();
    tray.chooseFromHostMenu(TrayIconController::kExitCommand);
    EXPECT_EQ(log, (Log{"close"}));
    EXPECT_FALSE(controller.onCommand(32781)) << "another menu's command is left to its owner";
}

TEST_F(TrayIconControllerTest, EveryHideAfterAShowAddsTheIconAnew)
{
    for (int round = 1; round <= 3; ++round) {
        controller.addTrayIcon();
        EXPECT_TRUE(tray.shown());
        EXPECT_EQ(tray.adds, round);
        tray.click(TrayIcon::kLeftDoubleClick);
        EXPECT_FALSE(tray.shown());
        EXPECT_EQ(controller.visibility(), WindowVisibility::Shown);
    }
}

// Shown from the tray the window comes back at its normal size, also when it had been
// minimised before it was hidden.
TEST_F(TrayIconControllerTest, ShowingFromTheTrayRestoresAMinimisedWindow)
{
    window.minimise();
    controller.addTrayIcon();
    tray.click(TrayIcon::kLeftDoubleClick);
    EXPECT_EQ(controller.visibility(), WindowVisibility::Shown);
}

TEST_F(TrayIconControllerTest, WithoutANotificationAreaHidingMinimises)
{
    tray.available = false;
    controller.addTrayIcon();
    EXPECT_EQ(log, (Log{"minimise"}));
    EXPECT_EQ(tray.adds, 0);
    EXPECT_EQ(controller.visibility(), WindowVisibility::Minimised);

    // A notification area that comes up later takes the next hide.
    window.restore();
    tray.available = true;
    log.clear();
    controller.addTrayIcon();
    EXPECT_EQ(log, (Log{"add icon", "minimise", "hide"}));

    Log noTrayLog;
    FakeTrayWindow noTrayWindow(noTrayLog);
    TrayIconController noTray(noTrayWindow, nullptr);
    noTray.addTrayIcon();
    noTray.removeTrayIcon();
    EXPECT_EQ(noTrayLog, (Log{"minimise"}));
    EXPECT_EQ(noTray.onTrayNotify(TrayIcon::kIconId, TrayIcon::kLeftDoubleClick), 0);
}

} // namespace
} // namespace virevur
