#include "app/DemoControls.h"
#include "platform/fake/SimulatedMouse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>

using namespace virevur;

namespace
{

QPushButton* button(DemoControls& controls, const QString& text)
{
    for (QPushButton* candidate : controls.findChildren<QPushButton*>())
        if (candidate->text().startsWith(text))
            return candidate;
    return nullptr;
}

void runEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(DemoControls, LogsReportsAndPlaysTheMouse)
{
    SimulatedMouse mouse;
    DemoControls controls(mouse);
    const HidHandle handle = mouse.openWriteOnly(mouse.options().path);
    const std::array<std::uint8_t, 9> k4 = {7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0};
    const std::array<std::uint8_t, 9> dpi = {7, 0x09, 0, 0x90, 0, 0, 0, 0, 0};
    ASSERT_TRUE(mouse.sendFeatureReport(handle, k4));
    ASSERT_TRUE(mouse.sendFeatureReport(handle, dpi));
    controls.refreshLog();
    controls.refreshLog(); // nothing new: no repeated lines
    EXPECT_EQ(controls.logText(), QStringLiteral("button K4 → 0x1F (report to host)\n"
                                                 "DPI level 0, step 1 (1200), LED 0"));

    // K4 is set to report to the host: its first click is the activation answer.
    ASSERT_NE(button(controls, "K4"), nullptr);
    button(controls, "K4")->click();
    EXPECT_EQ(mouse.pendingInputReports(), 1u);
    button(controls, "Activation")->click();
    EXPECT_EQ(mouse.pendingInputReports(), 2u);

    int replugs = 0;
    controls.onReplug = [&] { ++replugs; };
    button(controls, "Unplug")->click();
    EXPECT_FALSE(mouse.plugged());
    button(controls, "Replug")->click();
    EXPECT_TRUE(mouse.plugged());
    EXPECT_EQ(replugs, 1);
}

TEST(DemoControls, FollowsTheReportsOnlyWhileShown)
{
    SimulatedMouse mouse;
    DemoControls controls(mouse);
    const HidHandle handle = mouse.openWriteOnly(mouse.options().path);
    const std::array<std::uint8_t, 9> k4 = {7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0};
    ASSERT_TRUE(mouse.sendFeatureReport(handle, k4));
    // Never shown: nothing looks at the mouse (a timer would have logged the report).
    runEventsFor(300);
    EXPECT_TRUE(controls.logText().isEmpty());

    controls.show();
    runEventsFor(300);
    EXPECT_EQ(controls.logText(), QStringLiteral("button K4 → 0x1F (report to host)"));

    controls.hide();
    ASSERT_TRUE(mouse.sendFeatureReport(handle, k4));
    runEventsFor(300);
    EXPECT_EQ(controls.logText(), QStringLiteral("button K4 → 0x1F (report to host)"));
}

} // namespace
