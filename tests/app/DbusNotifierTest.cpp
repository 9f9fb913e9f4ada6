// Desktop notifications over D-Bus, against a notification service on a bus of the test's own.
#include "app/DbusNotifier.h"
#include "PrivateSessionBus.h"
#include "tests/QtTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace virevur;
using virevur::test::FakeNotificationService;
using virevur::test::PrivateSessionBus;

namespace
{

// The notifier's answer, once it has come.
struct AnswerBox {
    bool answered = false;
    std::optional<DesktopNotifier::NotificationId> id;
    DesktopNotifier::Answer receiver()
    {
        return [this](std::optional<DesktopNotifier::NotificationId> value) {
            answered = true;
            id = value;
        };
    }
    bool wait()
    {
        return test::waitFor([this] { return answered; }, 10000);
    }
};

TEST(DbusNotifier, NotificationsReachTheServiceAndReplaceByItsId)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    FakeNotificationService service;
    ASSERT_TRUE(bus.serveNotifications(service));
    DbusNotifier notifier([&] { return bus.connect(QStringLiteral("program")); });

    AnswerBox first;
    notifier.notify("DPI 1600 (level 2)", 0, first.receiver());
    ASSERT_TRUE(first.wait());
    EXPECT_EQ(first.id, 100u);
    ASSERT_EQ(service.calls.size(), 1u);
    const FakeNotificationService::Call& call = service.calls[0];
    EXPECT_EQ(call.appName, QStringLiteral("Virevur"));
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.appIcon, QStringLiteral("virevur"));
    EXPECT_EQ(call.summary, QStringLiteral("DPI 1600 (level 2)"));
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("virevur"));
    EXPECT_EQ(call.expireTimeout, -1);

    AnswerBox second;
    notifier.notify("配置3", 100, second.receiver());
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(second.id, 100u);
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[1].summary, QStringLiteral("配置3"));
    EXPECT_EQ(service.calls[1].replacesId, 100u);
}

TEST(DbusNotifier, WithoutAServiceOrABusTheAnswerIsEmpty)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    DbusNotifier noService([&] { return bus.connect(QStringLiteral("lonely")); });
    AnswerBox answer;
    noService.notify("配置1", 0, answer.receiver());
    ASSERT_TRUE(answer.wait());
    EXPECT_FALSE(answer.id);

    DbusNotifier noBus([] {
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                             QStringLiteral("nowhere"));
    });
    AnswerBox none;
    noBus.notify("配置1", 0, none.receiver());
    EXPECT_TRUE(none.answered) << "answered at once";
    EXPECT_FALSE(none.id);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
