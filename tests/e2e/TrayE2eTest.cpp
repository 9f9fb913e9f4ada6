// The tray through the real window and a real notification area: XTest clicks on the main
// page's hide entry and on the docked icon, the server's view of the window and the tray.
#include "app/QtTrayIcon.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderXTest.h"
#include "tests/e2e/XEmbedTrayHost.h"
#include "ui/CWyxMenu.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWindow>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class TrayE2e : public ProgramUnderXTest
{
protected:
    void TearDown() override
    {
        // The program goes first, then the notification area: no test after this one finds it.
        app.reset();
        host.stop();
    }

    // The notification area comes up and the desktop side of the program sees it.
    void startTray()
    {
        ASSERT_TRUE(host.start()) << "another notification area holds the display";
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    }

    // On the screen again. (Whether Qt still counts it minimised is left open: without a window
    // manager nobody answers its request to iconify, and Qt's xcb platform keeps that request
    // as the window's state.)
    bool windowShown()
    {
        return app->x().isViewable(app->program().window().winId()) && !app->program().isHidden();
    }

    // The program's icon, docked and shown by the notification area, where the program knows
    // it to be.
    std::optional<XEmbedTrayHost::Icon> dockedIcon()
    {
        waitFor([this] { return host.icons().size() == 1; });
        const auto icons = host.icons();
        if (icons.size() != 1)
            return std::nullopt;
        const XEmbedTrayHost::Icon icon = icons.front();
        auto* trayIcon = dynamic_cast<QtTrayIcon*>(&app->program().trayIcon());
        if (!trayIcon || !waitFor([&] { return trayIcon->geometry().contains(centre(icon)); }))
            return std::nullopt;
        return icon;
    }

    void hideThroughEntry13()
    {
        app->clickEntry(layout().mainEntries[13]);
        EXPECT_TRUE(waitFor([this] {
            return !app->x().isViewable(app->program().window().winId());
        })) << "the window is unmapped";
        EXPECT_TRUE(app->program().isHidden());
        // The program has no window left to hold the focus: it turns inactive, as it is when a
        // user later reaches for the icon (turning inactive closes any open popup menu).
        EXPECT_TRUE(
            waitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    }

    static QPoint centre(const XEmbedTrayHost::Icon& icon)
    {
        return {icon.x + icon.width / 2, icon.y + icon.height / 2};
    }

    // A right-click on the icon, then the tray menu's item of that text. The menu is the
    // program's own, owner-drawn. It opens on the press, as it does on this tray for the user,
    // whose button comes up over the open menu.
    void chooseFromTrayMenu(const XEmbedTrayHost::Icon& icon, const QString& text)
    {
        bool chosen = false;
        bool ownerDrawn = false;
        app->whenReady(
            [] {
                QMenu* menu = ProgramUnderX::openPopupMenu();
                return menu && menu->windowHandle() && menu->windowHandle()->isExposed();
            },
            [&] {
                QMenu* menu = ProgramUnderX::openPopupMenu();
                ownerDrawn = menu == app->program().trayMenu().subMenu(0) &&
                             CWyxMenu::entryOf(menu->actions().value(0)) != nullptr;
                app->x().releaseButton(3);
                app->settle(50);
                chosen = app->chooseMenuItems({text});
            });
        app->moveToScreen(centre(icon));
        app->x().pressButton(3);
        waitFor([&] { return chosen; }, 15000);
        app->settle(50); // the command arrives after the menu has closed
        EXPECT_TRUE(chosen) << text.toStdString();
        EXPECT_TRUE(ownerDrawn);
    }

    XEmbedTrayHost host;
};

TEST_F(TrayE2e, HideIntoTheTrayAndDoubleClickTheIconBack)
{
    startTray();
    hideThroughEntry13();
    const auto icon = dockedIcon();
    ASSERT_TRUE(icon) << "the icon is in the notification area";

    // A single click does nothing.
    app->clickScreen(centre(*icon));
    app->settle(500); // past the double-click interval
    EXPECT_TRUE(app->program().isHidden());
    EXPECT_EQ(host.icons().size(), 1u);

    XTestDriver& x = app->x();
    for (int click = 0; click < 2; ++click) {
        x.pressButton(1);
        x.releaseButton(1);
    }
    EXPECT_TRUE(waitFor([this] { return windowShown(); }));
    EXPECT_TRUE(waitFor([this] { return host.icons().empty(); })) << "the icon is gone";
    EXPECT_FALSE(app->program().trayIcon().shown());
}

TEST_F(TrayE2e, TrayMenuShowsTheWindowAndExits)
{
    startTray();
    hideThroughEntry13();
    auto icon = dockedIcon();
    ASSERT_TRUE(icon);
    chooseFromTrayMenu(*icon, QStringLiteral("显示界面"));
    EXPECT_TRUE(waitFor([this] { return windowShown(); }));
    EXPECT_TRUE(waitFor([this] { return host.icons().empty(); }));

    // The next hide puts the icon in anew; its menu's exit runs the close sequence.
    const int requests = host.dockRequests();
    hideThroughEntry13();
    icon = dockedIcon();
    ASSERT_TRUE(icon);
    EXPECT_GT(host.dockRequests(), requests);
    app->mouse().clearRecords();
    chooseFromTrayMenu(*icon, QStringLiteral("退出驱动"));
    EXPECT_TRUE(app->program().ended());
    EXPECT_TRUE(app->program().closeSequenceRan());
    const auto reports = app->mouse().featureReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][1], 0x20) << "the release report";
    EXPECT_TRUE(waitFor([this] { return host.icons().empty(); }));
}

// The tray menu closed with Escape keeps nothing of the pointer: the double click right after
// it brings the window back.
TEST_F(TrayE2e, TheFirstClickAfterTheTrayMenuClosedWithEscapeCounts)
{
    startTray();
    hideThroughEntry13();
    const auto icon = dockedIcon();
    ASSERT_TRUE(icon);
    bool closed = false;
    app->whenReady(
        [] {
            QMenu* menu = ProgramUnderX::openPopupMenu();
            return menu && menu->windowHandle() && menu->windowHandle()->isExposed();
        },
        [&] {
            app->x().releaseButton(3);
            app->settle(50);
            app->tapKey(XK_Escape);
            closed = true;
        });
    app->moveToScreen(centre(*icon));
    app->x().pressButton(3);
    waitFor([&] { return closed; }, 15000);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(waitFor([] { return ProgramUnderX::openPopupMenu() == nullptr; }));
    app->settle(500); // past the double-click interval

    XTestDriver& x = app->x();
    for (int click = 0; click < 2; ++click) {
        x.pressButton(1);
        x.releaseButton(1);
    }
    EXPECT_TRUE(waitFor([this] { return windowShown(); }));
}

TEST_F(TrayE2e, WithoutANotificationAreaHideMinimisesUntilOneComesUp)
{
    ASSERT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
    QWidget& window = app->program().window();
    app->clickEntry(layout().mainEntries[13]);
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(app->program().visibility(), WindowVisibility::Minimised);
    EXPECT_FALSE(app->program().trayIcon().shown());
    // Without a window manager nothing takes the window off the screen: it stays mapped.
    EXPECT_TRUE(app->x().isViewable(window.winId()));

    startTray();
    window.showNormal();
    ASSERT_TRUE(waitFor([this] { return windowShown(); }));
    hideThroughEntry13();
    EXPECT_TRUE(dockedIcon());
}

// A second start while the window is hidden shows it; the icon stays.
TEST_F(TrayE2e, SecondStartWhileHiddenShowsTheWindowAndKeepsTheIcon)
{
    startTray();
    hideThroughEntry13();
    ASSERT_TRUE(dockedIcon());
    app->program().restoreWindow();
    EXPECT_TRUE(waitFor([this] { return windowShown(); }));
    app->settle(100);
    EXPECT_EQ(host.icons().size(), 1u);
}

// A start at login (--hidden) goes into the notification area where there is one, and onto the
// taskbar where there is none.
TEST(TrayStartE2e, HiddenStartGoesIntoTheTrayOrMinimises)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    {
        ASSERT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
        ProgramUnderX app;
        ASSERT_TRUE(app.start(WindowStart::Hidden));
        EXPECT_EQ(app.program().visibility(), WindowVisibility::Minimised);
        EXPECT_FALSE(app.program().trayIcon().shown());
    }
    XEmbedTrayHost host;
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    {
        ProgramUnderX app;
        ASSERT_TRUE(app.start(WindowStart::Hidden));
        EXPECT_TRUE(app.program().isHidden());
        EXPECT_TRUE(waitFor([&] { return host.icons().size() == 1; }));
        EXPECT_FALSE(app.x().isViewable(app.program().window().winId()));
    }
    EXPECT_TRUE(waitFor([&] { return host.icons().empty(); })) << "the end takes the icon away";
}

} // namespace
} // namespace virevur::test
