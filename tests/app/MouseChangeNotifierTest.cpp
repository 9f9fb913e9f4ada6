// When a change made on the mouse becomes a desktop notification, with which text, and how each
// notification replaces the one before.
#include "app/MouseChangeNotifier.h"

#include "../TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace virevur
{
namespace
{

using test::TempDir;
using test::writeBytes;
using Kind = MouseChange::Kind;

// Records every notification and holds its answer until the test gives it.
class HeldNotifier final : public DesktopNotifier
{
public:
    struct Call {
        std::string summary;
        NotificationId replacesId;
    };
    void notify(const std::string& summary, NotificationId replacesId, Answer answer) override
    {
        calls.push_back({summary, replacesId});
        pending.push_back(std::move(answer));
    }
    // The service's answer to the oldest notification still waiting.
    void answer(std::optional<NotificationId> id)
    {
        ASSERT_FALSE(pending.empty());
        Answer next = std::move(pending.front());
        pending.pop_front();
        next(id);
    }

    std::vector<Call> calls;
    std::deque<Answer> pending;
};

const MouseChange kDpi2{.kind = Kind::DpiLevel, .dpiLevel = 1, .dpi = 1600};
const MouseChange kDpi4{.kind = Kind::DpiLevel, .dpiLevel = 3, .dpi = 3200};
const MouseChange kProfile3{.kind = Kind::Profile, .profile = 3};

class MouseChangeNotifierTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::filesystem::path config = dir / "config.ini";
    bool outOfSight = true;
    HeldNotifier service;
    std::unique_ptr<MouseChangeNotifier> notifier =
        std::make_unique<MouseChangeNotifier>(service, config, [this] { return outOfSight; });

    std::vector<std::string> summaries() const
    {
        std::vector<std::string> texts;
        for (const auto& call : service.calls)
            texts.push_back(call.summary);
        return texts;
    }
};

TEST_F(MouseChangeNotifierTest, TextsNameTheLevelCountedFromOneAndTheProfile)
{
    EXPECT_EQ(MouseChangeNotifier::text(kDpi2), "DPI 1600 (level 2)");
    EXPECT_EQ(MouseChangeNotifier::text(kDpi4), "DPI 3200 (level 4)");
    EXPECT_EQ(MouseChangeNotifier::text(kProfile3), "配置3");
}

TEST_F(MouseChangeNotifierTest, OnlyAWindowOutOfSightNotifies)
{
    outOfSight = false;
    notifier->onMouseChange(kDpi2);
    EXPECT_TRUE(service.calls.empty()) << "the window in sight shows the change itself";
    outOfSight = true;
    notifier->onMouseChange(kProfile3);
    EXPECT_EQ(summaries(), std::vector<std::string>{"配置3"});
}

TEST_F(MouseChangeNotifierTest, EachNotificationReplacesTheOneBefore)
{
    notifier->onMouseChange(kDpi2);
    service.answer(41);
    notifier->onMouseChange(kDpi4);
    service.answer(41);
    notifier->onMouseChange(kProfile3);
    ASSERT_EQ(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[0].replacesId, 0u);
    EXPECT_EQ(service.calls[1].replacesId, 41u);
    EXPECT_EQ(service.calls[2].replacesId, 41u);
}

// Changes that come faster than the service answers: only the latest is shown, and it replaces
// the first instead of appearing beside it.
TEST_F(MouseChangeNotifierTest, ChangesWhileAnAnswerIsAwaitedShowOnlyTheLatest)
{
    notifier->onMouseChange(kDpi2);
    notifier->onMouseChange(kDpi4);
    notifier->onMouseChange(kProfile3);
    EXPECT_EQ(service.calls.size(), 1u);
    service.answer(7);
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[1].summary, "配置3");
    EXPECT_EQ(service.calls[1].replacesId, 7u);
}

TEST_F(MouseChangeNotifierTest, WithoutAServiceNothingIsShownAndNothingIsStuck)
{
    notifier->onMouseChange(kDpi2);
    service.answer(std::nullopt);
    notifier->onMouseChange(kDpi4);
    service.answer(9); // a service has started since
    notifier->onMouseChange(kProfile3);
    ASSERT_EQ(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[1].replacesId, 0u);
    EXPECT_EQ(service.calls[2].replacesId, 9u);
}

TEST_F(MouseChangeNotifierTest, NotifyKeyTurnsNotificationsOff)
{
    struct Case {
        const char* file; // nullptr: no file at all
        bool on;
    };
    const Case cases[] = {
        {nullptr, true},
        {"[Init]\r\nCurConfig=1\r\n", true},
        {"[Desktop]\r\nNotify=\r\n", true},
        {"[Desktop]\r\nNotify=1\r\n", true},
        {"[desktop]\r\nnotify=0\r\n", false},
        {"[Desktop]\r\nNotify=0\r\n[Init]\r\nCurConfig=1\r\n", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(config);
        if (c.file)
            writeBytes(config, c.file);
        service.calls.clear();
        notifier->onMouseChange(kDpi2);
        EXPECT_EQ(service.calls.size(), c.on ? 1u : 0u) << (c.file ? c.file : "(no file)");
        if (!service.pending.empty())
            service.answer(1);
    }
}

TEST_F(MouseChangeNotifierTest, AnAnswerAfterTheNotifierIsGoneIsDropped)
{
    notifier->onMouseChange(kDpi2);
    notifier->onMouseChange(kDpi4);
    notifier.reset();
    service.answer(3);
    EXPECT_EQ(service.calls.size(), 1u);
}

} // namespace
} // namespace virevur
