// The doctor's question to the session bus: is a StatusNotifierWatcher (the tray host of most
// desktops) there? Asked of a bus of the test's own.
#include "tests/ScopedEnv.h"
#include "tests/app/PrivateSessionBus.h"
#include "tools/virevurctl/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace virevur
{
namespace
{

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

TEST(StatusNotifierProbeTest, AsksTheSessionBusForTheWatcher)
{
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // Before any other use of the session bus in this process: the D-Bus library keeps the
    // address it read first.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    ctl::Services services;
    ctl::addQtServices(services);
    ASSERT_TRUE(services.statusNotifierWatcher);

    EXPECT_EQ(services.statusNotifierWatcher(), false);
    QDBusConnection host = bus.connect(QStringLiteral("tray-host"));
    ASSERT_TRUE(host.registerService(kWatcher));
    EXPECT_EQ(services.statusNotifierWatcher(), true);
    ASSERT_TRUE(host.unregisterService(kWatcher));
    EXPECT_EQ(services.statusNotifierWatcher(), false);
}

TEST(StatusNotifierProbeTest, WithoutASessionBusNothingIsStarted)
{
    const test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
    ctl::Services services;
    ctl::addQtServices(services);
    EXPECT_EQ(services.statusNotifierWatcher(), std::nullopt);
}

} // namespace
} // namespace virevur
