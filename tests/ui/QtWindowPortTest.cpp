#include "ui/QtWindowPort.h"

#include "tests/QtTestSupport.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace virevur;
using virevur::test::waitFor;

namespace
{

TEST(QtWindowPort, WorkerMessageIsShownOnTheWindowThreadAndWaitsForIt)
{
    QWidget window;
    QtWindowPort port(&window, QStringLiteral("virevur"));
    QThread* shownOn = nullptr;
    QString caption, text;
    port.presenter = [&](const QString& c, const QString& t) {
        shownOn = QThread::currentThread();
        caption = c;
        text = t;
    };

    std::atomic<bool> returned{false};
    std::thread worker([&] {
        port.showMessage("找不到配置文件");
        returned = true;
    });
    waitFor([&] { return returned.load(); }, 5000);
    worker.join();

    EXPECT_TRUE(returned);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(caption, QStringLiteral("virevur"));
    EXPECT_EQ(text, QStringLiteral("找不到配置文件"));
}

// Counts paint events of the widget.
struct PaintCounter : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(QtWindowPort, RepaintRequestsArePostedNotPainted)
{
    PaintCounter window;
    window.resize(50, 50);
    window.show();
    QCoreApplication::processEvents();
    QtWindowPort port(&window, QStringLiteral("virevur"));
    const int before = window.paints;

    std::thread worker([&] { port.requestRepaint(); });
    worker.join();
    EXPECT_EQ(window.paints, before) << "nothing painted on the worker's call";

    waitFor([&] { return window.paints != before; }, 3000);
    EXPECT_GT(window.paints, before);
}

TEST(QtWindowPort, MouseChangesReachTheWindowThread)
{
    QWidget window;
    QtWindowPort port(&window, QStringLiteral("virevur"));
    std::vector<std::pair<MouseChange, QThread*>> received;
    port.onMouseChange = [&](const MouseChange& change) {
        received.emplace_back(change, QThread::currentThread());
    };
    const MouseChange change{.kind = MouseChange::Kind::Profile, .profile = 3};

    std::thread worker([&] { port.reportMouseChange(change); });
    worker.join();
    EXPECT_TRUE(received.empty()) << "nothing handled on the worker's call";

    waitFor([&] { return !received.empty(); }, 3000);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, change);
    EXPECT_EQ(received[0].second, QCoreApplication::instance()->thread());
}

} // namespace
