// The whole program on the simulated mouse: start-up, the activation click through the real
// driver thread, a software function, and the close sequence.
#include "FakeLogind.h"
#include "PrivateSessionBus.h"
#include "app/DbusNotifier.h"
#include "app/LogindSession.h"
#include "app/ProgramRuntime.h"
#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "platform/fake/ManualTimeOfDayClock.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/ScriptedKeyboardCapture.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/QtTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace virevur;
using virevur::test::copyProgramFolder;
using virevur::test::waitFor;

namespace
{

bool hasCommand(const std::vector<std::vector<std::uint8_t>>& reports, std::uint8_t command)
{
    for (const auto& report : reports)
        if (report.size() > 1 && report[1] == command)
            return true;
    return false;
}

TEST(ProgramRuntime, ActivationSoftwareFunctionAndClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), dir.path()));
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    {
        ProgramRuntime runtime(mouse, dir.path().toStdString(), input, shell);
        ASSERT_TRUE(runtime.initialise());
        Program& program = runtime.program();
        RuntimeFlags& flags = program.flags();

        // Factory settings: K4 and K5 are software functions, so the driver waits for the
        // activation click of button K4 (the mouse's button 8).
        EXPECT_FALSE(flags.driverEngaged);
        EXPECT_EQ(flags.blinkButton, 4);
        EXPECT_EQ(mouse.state().buttonCodes[8], 0x1F);

        mouse.clickButton(8);
        EXPECT_TRUE(waitFor([&] { return flags.driverEngaged.load(); }));

        // From now on K4 carries out its DPI function on the driver thread.
        mouse.clearRecords();
        mouse.clickButton(8);
        EXPECT_TRUE(waitFor([&] { return hasCommand(mouse.featureReports(), 0x09); }));

        // Alt+F4: seven Alt releases and the release report.
        input.clear();
        mouse.clearRecords();
        program.window().close();
        EXPECT_TRUE(program.ended());
        EXPECT_TRUE(hasCommand(mouse.featureReports(), 0x20));
        const auto events = input.events();
        ASSERT_EQ(events.size(), 7u);
        for (const auto& event : events)
            EXPECT_EQ(event, RecordingInputSynth::keyEvent(0x12, 0, InputSynth::kKeyUp));

        // The worker threads end: the driver's read fails once the mouse is gone, the blink
        // thread at its next look at the engaged driver.
        mouse.unplug();
        EXPECT_TRUE(waitFor([&] { return !flags.blinkRunning.load(); }, 5000));
    }
}

// A DPI button pressed on the mouse while the window is minimised becomes a desktop notification;
// while the window is in sight it shows the level itself and nothing is sent.
TEST(ProgramRuntime, DpiChangesOutOfSightBecomeDesktopNotifications)
{
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    test::FakeNotificationService service;
    ASSERT_TRUE(bus.serveNotifications(service));
    DbusNotifier notifier([&] { return bus.connect(QStringLiteral("runtime")); });

    QTemporaryDir dir;
    ASSERT_TRUE(copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), dir.path()));
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    {
        ProgramRuntime runtime(mouse, ProgramPaths::fromAppDir(dir.path().toStdString()), input,
                               shell, &notifier);
        Program& program = runtime.program();
        // Count the changes the window thread receives, before the driver thread starts.
        int changes = 0;
        auto deliver = program.windowPort().onMouseChange;
        program.windowPort().onMouseChange = [&](const MouseChange& change) {
            ++changes;
            deliver(change);
        };
        ASSERT_TRUE(runtime.initialise());
        mouse.clickButton(8); // the activation click
        ASSERT_TRUE(waitFor([&] { return program.flags().driverEngaged.load(); }));

        // K4 steps the DPI level up: 1200 → 1600 while the window is shown.
        mouse.clickButton(8);
        ASSERT_TRUE(waitFor([&] { return changes == 1; }));
        EXPECT_TRUE(service.calls.empty());

        program.window().showMinimized();
        mouse.clickButton(8); // 1600 → 2400
        EXPECT_TRUE(waitFor([&] { return !service.calls.empty(); }));
        ASSERT_EQ(service.calls.size(), 1u);
        EXPECT_EQ(service.calls[0].summary, QStringLiteral("DPI 2400 (level 3)"));
        {
            std::lock_guard lock(program.model().settingsLock);
            EXPECT_EQ(program.model().workingSettings.DPI_LEVEL, 2);
        }

        program.window().close();
        mouse.unplug();
        EXPECT_TRUE(waitFor([&] { return !program.flags().blinkRunning.load(); }, 5000));
    }
}

std::size_t countCommand(const std::vector<std::vector<std::uint8_t>>& reports,
                         std::uint8_t command)
{
    return static_cast<std::size_t>(
        std::count_if(reports.begin(), reports.end(), [command](const auto& report) {
            return report.size() > 1 && report[1] == command;
        }));
}

// After a switch to another user at the seat (logind turns the session inactive), the mouse's
// presses carry out nothing until this user is back in front.
TEST(ProgramRuntime, ButtonsWaitWhileAnotherUserIsInFront)
{
    test::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    test::FakeLogind logind(bus, QStringLiteral("c1"));
    ASSERT_TRUE(logind.serving());
    ASSERT_TRUE(logind.addSession(QStringLiteral("c1"), true));
    LogindSession session(bus.connect(QStringLiteral("runtime")));
    ASSERT_TRUE(waitFor([&] { return session.state() == LogindSession::State::Following; }));

    QTemporaryDir dir;
    ASSERT_TRUE(copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), dir.path()));
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    {
        ProgramRuntime runtime(mouse, ProgramPaths::fromAppDir(dir.path().toStdString()), input,
                               shell, nullptr, nullptr, nullptr, &session);
        Program& program = runtime.program();
        ASSERT_TRUE(runtime.initialise());
        mouse.clickButton(8); // the activation click
        ASSERT_TRUE(waitFor([&] { return program.flags().driverEngaged.load(); }));

        logind.setActive(QStringLiteral("c1"), false);
        ASSERT_TRUE(waitFor([&] { return !session.isActive(); }));
        mouse.clearRecords();
        mouse.clickButton(8); // K4: DPI up, another user's press
        ASSERT_TRUE(waitFor([&] { return mouse.pendingInputReports() == 0; }));
        // The driver handles a report within microseconds of reading it.
        waitFor([] { return false; }, 300);
        EXPECT_EQ(countCommand(mouse.featureReports(), 0x09), 0u);

        logind.setActive(QStringLiteral("c1"), true);
        ASSERT_TRUE(waitFor([&] { return session.isActive(); }));
        mouse.clickButton(8);
        EXPECT_TRUE(waitFor([&] { return hasCommand(mouse.featureReports(), 0x09); }));
        EXPECT_EQ(countCommand(mouse.featureReports(), 0x09), 1u);

        program.window().close();
        mouse.unplug();
        EXPECT_TRUE(waitFor([&] { return !program.flags().blinkRunning.load(); }, 5000));
    }
}

// A recording that runs when the mouse is unplugged gives the keyboard back with the program's
// end, which leaves the process (the demo) running.
TEST(ProgramRuntime, UnplugDuringARecordingGivesTheKeyboardBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), dir.path()));
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    ManualTimeOfDayClock clock;
    auto owned = std::make_unique<ScriptedKeyboardCapture>(clock);
    ScriptedKeyboardCapture& capture = *owned;
    ProgramRuntime runtime(mouse, dir.path().toStdString(), input, shell, nullptr,
                           std::move(owned));
    ASSERT_TRUE(runtime.initialise());
    runtime.program().window().pointer().goToAdvancedPage();
    ASSERT_GT(runtime.macroEditor().macroLineCount(), 0);
    runtime.macroEditor().pageButton(4);
    ASSERT_TRUE(runtime.recorder().recording());
    ASSERT_TRUE(capture.capturing());
    EXPECT_TRUE(capture.press('A'));
    EXPECT_EQ(runtime.recorder().recordedCount(), 1);

    mouse.unplug();
    EXPECT_TRUE(waitFor([&] { return runtime.program().ended(); }));
    EXPECT_FALSE(capture.capturing());
    EXPECT_EQ(capture.stops, 1);
    EXPECT_TRUE(waitFor([&] { return !runtime.program().flags().blinkRunning.load(); }, 5000));
}

} // namespace
