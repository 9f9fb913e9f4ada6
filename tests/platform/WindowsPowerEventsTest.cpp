// The Windows suspend-resume watch against a stand-in for powrprof's notifications, and the real
// registration under Wine.
#include "platform/windows/WindowsPowerEvents.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace virevur
{
namespace
{

// The system's side: the registered callback, empty once unregistered (or never given when the
// service is missing).
struct StandIn {
    PowerNotifications::Callback callback;
    bool available = true;

    void broadcast(unsigned long type)
    {
        if (callback)
            callback(type);
    }
};

class StandInRegistration final : public PowerNotifications::Registration
{
public:
    explicit StandInRegistration(StandIn& state) : m_state(state) {}
    ~StandInRegistration() override { m_state.callback = nullptr; }

private:
    StandIn& m_state;
};

class StandInNotifications final : public PowerNotifications
{
public:
    explicit StandInNotifications(StandIn& state) : m_state(state) {}
    std::unique_ptr<Registration> watch(Callback callback) override
    {
        if (!m_state.available)
            return nullptr;
        m_state.callback = std::move(callback);
        return std::make_unique<StandInRegistration>(m_state);
    }

private:
    StandIn& m_state;
};

// Which broadcasts count: going to sleep and the resume every wake-up brings; not the second
// resume that follows when someone is at the machine, nor power-source or setting changes.
struct BroadcastCase {
    const char* name;
    unsigned long type;
    int calls;
};

class WindowsPowerBroadcastTest : public ::testing::TestWithParam<BroadcastCase>
{
};

TEST_P(WindowsPowerBroadcastTest, CountsOnlySleepAndWake)
{
    StandIn state;
    int calls = 0;
    WindowsPowerEvents events([&] { ++calls; }, std::make_unique<StandInNotifications>(state));
    ASSERT_TRUE(events.watching());
    state.broadcast(GetParam().type);
    EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Broadcasts, WindowsPowerBroadcastTest,
    ::testing::Values(BroadcastCase{"Suspend", PBT_APMSUSPEND, 1},
                      BroadcastCase{"AutomaticResume", PBT_APMRESUMEAUTOMATIC, 1},
                      BroadcastCase{"ResumeWithSomeonePresent", PBT_APMRESUMESUSPEND, 0},
                      BroadcastCase{"PowerSourceChange", PBT_APMPOWERSTATUSCHANGE, 0},
                      BroadcastCase{"SettingChange", PBT_POWERSETTINGCHANGE, 0}),
    [](const ::testing::TestParamInfo<BroadcastCase>& info) {
        return std::string(info.param.name);
    });

// A whole night as Windows reports it: one upload before sleep, one after, none for the extra
// resume; nothing once the watch is gone.
TEST(WindowsPowerEventsTest, ASleepGivesTwoCallsAndNoneAfterTheWatchIsGone)
{
    StandIn state;
    int calls = 0;
    {
        WindowsPowerEvents events([&] { ++calls; }, std::make_unique<StandInNotifications>(state));
        state.broadcast(PBT_APMSUSPEND);
        state.broadcast(PBT_APMRESUMEAUTOMATIC);
        state.broadcast(PBT_APMRESUMESUSPEND);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_FALSE(state.callback) << "unregistered with the watch";
    state.broadcast(PBT_APMSUSPEND);
    EXPECT_EQ(calls, 2);
}

TEST(WindowsPowerEventsTest, WithoutTheServiceNothingIsWatchedAndNothingFails)
{
    StandIn state;
    state.available = false;
    int calls = 0;
    WindowsPowerEvents events([&] { ++calls; }, std::make_unique<StandInNotifications>(state));
    EXPECT_FALSE(events.watching());
    EXPECT_EQ(calls, 0);
}

// The real registration on this machine (Wine's powrprof): registering and unregistering must
// neither fail nor call back when nothing sleeps.
TEST(WindowsPowerSystemTest, RegistersAndUnregistersWithoutASleep)
{
    int calls = 0;
    {
        WindowsPowerEvents events([&] { ++calls; });
        EXPECT_TRUE(events.watching());
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace virevur
