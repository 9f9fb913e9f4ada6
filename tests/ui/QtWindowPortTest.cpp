#include "ui/QtWindowPort.h"

#include "tests/QtTestSupport.h"

#include <QApplication>
#include <QPaintEvent>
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

// Counts paint events of the widget (with the region of the last one) and the calls posted to it.
struct PaintCounter : QWidget {
    int paints = 0;
    int postedCalls = 0;
    QRegion lastRegion;
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        lastRegion = event->region();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++postedCalls;
        return QWidget::event(event);
    }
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

TEST(QtWindowPort, PromptRepaintAsksOnlyForThePromptsArea)
{
    PaintCounter window;
    window.resize(120, 80);
    window.show();
    QtWindowPort port(&window, QStringLiteral("virevur"));
    const QRegion prompt = QRegion(10, 12, 60, 9) + QRegion(90, 40, 16, 16);
    port.promptArea = [&] { return prompt; };
    waitFor([&] { return window.paints > 0; }, 3000);

    struct Case {
        void (QtWindowPort::*request)();
        QRegion painted;
    };
    for (const Case& c : {Case{&QtWindowPort::requestPromptRepaint, prompt},
                          Case{&QtWindowPort::requestRepaint, QRegion(0, 0, 120, 80)}}) {
        const int before = window.paints;
        std::thread worker([&] { (port.*c.request)(); });
        worker.join();
        waitFor([&] { return window.paints != before; }, 3000);
        EXPECT_EQ(window.lastRegion, c.painted);
    }
}

TEST(QtWindowPort, HiddenWindowIsNeitherPaintedNorWoken)
{
    PaintCounter window;
    window.resize(50, 50);
    window.show();
    QtWindowPort port(&window, QStringLiteral("virevur"));
    port.promptArea = [] { return QRegion(0, 0, 10, 10); };
    waitFor([&] { return window.paints > 0; }, 3000);
    window.hide();
    QCoreApplication::processEvents();
    const int paints = window.paints;
    const int calls = window.postedCalls;

    std::thread worker([&] {
        for (int i = 0; i < 6; ++i) {
            port.requestPromptRepaint();
            port.requestRepaint();
        }
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.postedCalls, calls) << "nothing posted to a hidden window";
    EXPECT_EQ(window.paints, paints);

    // Shown again, the window paints itself whole, and requests reach it again.
    window.show();
    waitFor([&] { return window.paints != paints; }, 3000);
    EXPECT_EQ(window.lastRegion, QRegion(0, 0, 50, 50));
    std::thread later([&] { port.requestPromptRepaint(); });
    later.join();
    waitFor([&] { return window.postedCalls != calls; }, 3000);
    EXPECT_EQ(window.postedCalls, calls + 1);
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
