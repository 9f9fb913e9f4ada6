// The tray where the notification area draws menus itself: a StatusNotifierItem host. The test
// runs a session bus of its own with a StatusNotifierWatcher on it, and plays the host over the
// bus as a desktop panel does: it finds the icon through the watcher, reads the menu the program
// exported and clicks its entries.
#include "tests/QtTestSupport.h"
#include "tests/app/PrivateSessionBus.h"
#include "tests/e2e/ProgramUnderX.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMutex>
#include <QSystemTrayIcon>
#include <QThread>

#include <map>

namespace virevur::test
{
namespace
{

// org.kde.StatusNotifierWatcher with a host registered, recording the items that register. It
// lives on a thread of its own: the program asks it questions with calls that block the window
// thread.
class FakeStatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&m_mutex);
        m_items << service;
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

// A call to the program over the bus. Never blocking: the program answers on the thread that
// waits here.
QDBusMessage callProgram(QDBusConnection& bus, const QDBusMessage& call)
{
    QDBusPendingCall pending = bus.asyncCall(call, 5000);
    waitFor([&] { return pending.isFinished(); });
    return pending.reply();
}

// The entries of an exported menu (com.canonical.dbusmenu layout: id, properties, children),
// label by id.
std::map<int, QString> menuLabels(const QDBusMessage& layoutReply)
{
    std::map<int, QString> labels;
    if (layoutReply.arguments().size() < 2)
        return labels;
    const auto readItem = [&labels](auto& self, const QDBusArgument& item) -> void {
        int id = 0;
        QVariantMap properties;
        item.beginStructure();
        item >> id >> properties;
        if (properties.contains(QStringLiteral("label")))
            labels[id] = properties.value(QStringLiteral("label")).toString();
        item.beginArray();
        while (!item.atEnd()) {
            QDBusVariant child;
            item >> child;
            self(self, child.variant().value<QDBusArgument>());
        }
        item.endArray();
        item.endStructure();
    };
    readItem(readItem, layoutReply.arguments().at(1).value<QDBusArgument>());
    return labels;
}

TEST(TraySniE2e, TheHostDrawsTheExportedMenuWithTheSameCommands)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon";
    // Before the program first reaches the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    QThread watcherThread;
    FakeStatusNotifierWatcher watcher;
    watcher.moveToThread(&watcherThread);
    watcherThread.start();
    QDBusConnection watcherBus = bus.connect(QStringLiteral("watcher"));
    ASSERT_TRUE(watcherBus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    ASSERT_TRUE(watcherBus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllProperties));
    QDBusConnection host = bus.connect(QStringLiteral("host"));

    {
        ProgramUnderX app;
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
        app.clickEntry(app.program().layout().mainEntries[13]);
        EXPECT_TRUE(app.program().isHidden());
        ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); }))
            << "the icon registered with the watcher";
        const QString item = watcher.items().constLast();
        const auto property = [&](const char* name) {
            QDBusMessage get = QDBusMessage::createMethodCall(
                item, QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.kde.StatusNotifierItem") << QString::fromLatin1(name);
            const QDBusMessage reply = callProgram(host, get);
            return reply.arguments().value(0).value<QDBusVariant>().variant();
        };
        const auto itemCall = [&](const char* method) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                item, QStringLiteral("/StatusNotifierItem"),
                QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(method));
            call << 10 << 10;
            callProgram(host, call);
            app.settle(50);
        };
        const QString menuPath = property("Menu").value<QDBusObjectPath>().path();
        ASSERT_FALSE(menuPath.isEmpty());
        ASSERT_NE(menuPath, QStringLiteral("/NO_DBUSMENU")) << "the menu is exported";

        QDBusMessage getLayout = QDBusMessage::createMethodCall(
            item, menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
        getLayout << 0 << -1 << QStringList();
        const std::map<int, QString> labels = menuLabels(callProgram(host, getLayout));
        int showId = 0, exitId = 0;
        for (const auto& [id, label] : labels) {
            if (label == QStringLiteral("显示界面   "))
                showId = id;
            if (label == QStringLiteral("退出驱动"))
                exitId = id;
        }
        ASSERT_NE(showId, 0) << "the menu offers show, text as drawn by the program";
        ASSERT_NE(exitId, 0) << "and exit";
        EXPECT_EQ(labels.size(), 2u);

        // The host's middle click and its context-menu request change nothing: it draws the
        // exported menu itself.
        for (const char* method : {"SecondaryActivate", "ContextMenu"})
            itemCall(method);
        EXPECT_TRUE(app.program().isHidden());
        EXPECT_EQ(ProgramUnderX::openPopupMenu(), nullptr);

        // Its click (there is no double-click on such a host) brings the window back.
        itemCall("Activate");
        EXPECT_TRUE(waitFor([&] { return !app.program().isHidden(); }));
        EXPECT_EQ(ProgramUnderX::openPopupMenu(), nullptr);
        EXPECT_TRUE(waitFor([&] { return !host.interface()->isServiceRegistered(item).value(); }))
            << "the icon is gone from the bus";
        app.clickEntry(app.program().layout().mainEntries[13]);
        ASSERT_TRUE(waitFor([&] { return watcher.items().size() == 2; })) << "added anew";
        const QString hidden = watcher.items().constLast();

        const auto click = [&](int id) {
            QDBusMessage event = QDBusMessage::createMethodCall(
                hidden, menuPath, QStringLiteral("com.canonical.dbusmenu"),
                QStringLiteral("Event"));
            event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
            callProgram(host, event);
        };
        click(showId);
        EXPECT_TRUE(waitFor([&] { return !app.program().isHidden(); }));
        EXPECT_TRUE(waitFor([&] { return !host.interface()->isServiceRegistered(hidden).value(); }))
            << "the icon is gone from the bus";

        app.clickEntry(app.program().layout().mainEntries[13]);
        ASSERT_TRUE(waitFor([&] { return watcher.items().size() == 3; })) << "added anew";
        const QString again = watcher.items().constLast();
        QDBusMessage exitEvent = QDBusMessage::createMethodCall(
            again, menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
        exitEvent << exitId << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
                  << 0u;
        app.mouse().clearRecords();
        callProgram(host, exitEvent);
        EXPECT_TRUE(waitFor([&] { return app.program().ended(); }));
        EXPECT_TRUE(app.program().closeSequenceRan());
        EXPECT_FALSE(app.program().trayIcon().shown());
    }
    watcherThread.quit();
    watcherThread.wait();
}

} // namespace
} // namespace virevur::test

#include "TraySniE2eTest.moc"
