// Following the login session's Active property over D-Bus, against a stand-in logind on a bus of
// the test's own.
#include "app/LogindSession.h"
#include "FakeLogind.h"
#include "PrivateSessionBus.h"
#include "tests/QtTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace virevur;
using virevur::test::FakeLogind;
using virevur::test::PrivateSessionBus;
using Announce = FakeLogind::Announce;
using State = LogindSession::State;

namespace
{

const QString kOwn = QStringLiteral("c1");
const QString kOther = QStringLiteral("c2");

// Every change of the session the adapter reported, in order.
struct Changes {
    explicit Changes(LogindSession& session)
    {
        QObject::connect(&session, &LogindSession::activeChanged,
                         [this](bool active) { seen.push_back(active); });
    }
    std::vector<bool> seen;
};

bool settled(const LogindSession& session)
{
    return test::waitFor([&] { return session.state() != State::LookingUp; }, 10000);
}

class LogindSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(logind.serving());
        ASSERT_TRUE(logind.addSession(kOwn, true));
        ASSERT_TRUE(logind.addSession(kOther, false));
    }
    QDBusConnection programBus() { return bus.connect(QStringLiteral("program")); }

    PrivateSessionBus bus;
    FakeLogind logind{bus, kOwn};
};

class LogindSwitchTest : public LogindSessionTest, public ::testing::WithParamInterface<Announce>
{
};

// A switch to another user and back, told with the new value (as logind does) or only as changed.
TEST_P(LogindSwitchTest, FollowsTheSessionThroughASwitchOfUsersAndBack)
{
    LogindSession session(programBus());
    Changes changes(session);
    ASSERT_TRUE(settled(session));
    EXPECT_EQ(session.state(), State::Following);
    EXPECT_EQ(session.sessionPath(), FakeLogind::pathOf(kOwn));
    EXPECT_EQ(logind.asked(), QStringList{QStringLiteral("auto")});
    EXPECT_TRUE(session.isActive());

    logind.setActive(kOwn, false, GetParam());
    ASSERT_TRUE(test::waitFor([&] { return !session.isActive(); }, 10000));
    logind.setActive(kOwn, true, GetParam());
    ASSERT_TRUE(test::waitFor([&] { return session.isActive(); }, 10000));
    EXPECT_EQ(changes.seen, (std::vector<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(Announcements, LogindSwitchTest,
                         ::testing::Values(Announce::WithValue, Announce::Invalidated),
                         [](const auto& info) {
                             return info.param == Announce::WithValue ? "WithValue" : "Invalidated";
                         });

// Started while another user is in front (autostart in a session switched away from).
TEST_F(LogindSessionTest, AnInactiveSessionIsInactiveFromTheFirstAnswer)
{
    logind.setActive(kOwn, false);
    LogindSession session(programBus());
    ASSERT_TRUE(settled(session));
    EXPECT_EQ(session.state(), State::Following);
    EXPECT_FALSE(session.isActive());
}

// Only this session's own Active counts: another session's switch, or a property of the same
// name on another interface, changes nothing.
TEST_F(LogindSessionTest, ChangesOfOtherSessionsAndInterfacesAreNotTaken)
{
    LogindSession session(programBus());
    Changes changes(session);
    ASSERT_TRUE(settled(session));
    logind.announce(kOther, QString::fromLatin1(FakeLogind::kInterface), false);
    logind.announce(kOwn, QStringLiteral("org.freedesktop.login1.User"), false);
    // Both arrive before these (one sender), so a wrong turn to inactive would show as a
    // change to active here.
    logind.announce(kOwn, QString::fromLatin1(FakeLogind::kInterface), true);
    logind.setActive(kOwn, false);
    ASSERT_TRUE(test::waitFor([&] { return !session.isActive(); }, 10000));
    EXPECT_EQ(changes.seen, std::vector<bool>{false});
}

// Where logind cannot tell (no service, no session for the program, no bus at all), the program
// works as it always did: the session counts as active.
TEST(LogindSessionWithout, LogindOrASessionTheSessionCountsAsActive)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    {
        LogindSession noService(bus.connect(QStringLiteral("no-service")));
        ASSERT_TRUE(settled(noService));
        EXPECT_EQ(noService.state(), State::NoSession);
        EXPECT_TRUE(noService.isActive());
    }
    {
        FakeLogind logind(bus, QString());
        ASSERT_TRUE(logind.serving());
        LogindSession noSession(bus.connect(QStringLiteral("no-session")));
        ASSERT_TRUE(settled(noSession));
        EXPECT_EQ(noSession.state(), State::NoSession);
        EXPECT_TRUE(noSession.isActive());
    }
    LogindSession noBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                      QStringLiteral("nowhere")));
    EXPECT_EQ(noBus.state(), State::NoSession);
    EXPECT_TRUE(noBus.isActive());
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
