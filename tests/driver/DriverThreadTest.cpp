#include "driver/DriverThread.h"
#include "DriverTestDoubles.h"
#include "device/FunctionCodes.h"
#include "macros/MacroTable.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/SwitchableLoginSession.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;
using testing::RecordingDriverServices;
using testing::ScriptedHid;
using Event = RecordingInputSynth::Event;
using Strings = std::vector<std::string>;

constexpr std::uint8_t kCtrl = 0x11, kAlt = 0x12;

// Press report of the button in slot 1..7.
std::vector<std::uint8_t> pressOf(int slot)
{
    return {6, static_cast<std::uint8_t>(0xF0 + deviceButtonNumber[slot - 1])};
}
const std::vector<std::uint8_t> kActivation = {6, 0};

// The baseline: factory buttons, every slot engaged, reports handled on the test's own thread.
class DriverTest : public ::testing::Test
{
protected:
    DriverTest()
    {
        model.workingSettings.K1 = 1;
        model.workingSettings.K2 = 3;
        model.workingSettings.K3 = 2;
        model.workingSettings.K4 = 17;
        model.workingSettings.K5 = 18;
        model.workingSettings.K6 = 5;
        model.workingSettings.K7 = 4;
        model.companions.buttonDpiRole = {0, 0, 0, 0, 1, -1, 0, 0};
        model.currentProfile = 3;
    }
    // Gives slot the code, without a DPI role (as a window edit after the last upload would).
    void setCode(int slot, FunctionCode code)
    {
        FunctionCode* codes[] = {nullptr,
                                 &model.workingSettings.K1,
                                 &model.workingSettings.K2,
                                 &model.workingSettings.K3,
                                 &model.workingSettings.K4,
                                 &model.workingSettings.K5,
                                 &model.workingSettings.K6,
                                 &model.workingSettings.K7};
        *codes[slot] = code;
        model.companions.buttonDpiRole[static_cast<std::size_t>(slot)] = 0;
    }
    void press(int slot) { driver.handleReport(pressOf(slot)); }

    ScriptedHid hid;
    DeviceLink link;
    RuntimeFlags flags;
    SettingsModel model;
    RecordingDriverServices services{model};
    MacroTable macros;
    RecordingInputSynth input;
    RecordingShell shell;
    RecordingWindowPort window;
    ManualClock clock;
    SwitchableLoginSession session;
    DriverThread driver{hid,   link,  flags,  model, services, macros,
                        input, shell, window, clock, session};
};

TEST_F(DriverTest, PressesWaitForTheActivationAnswer)
{
    flags.driverEngaged = false;
    flags.blinkGuard = true;
    flags.blinkOn = true;
    press(4);
    driver.handleReport(std::vector<std::uint8_t>{7, 0}); // event 0 with another report ID
    EXPECT_TRUE(services.calls().empty());
    EXPECT_FALSE(flags.driverEngaged);

    driver.handleReport(kActivation);
    EXPECT_TRUE(flags.driverEngaged);
    EXPECT_FALSE(flags.blinkGuard);
    EXPECT_FALSE(flags.blinkOn);
    EXPECT_EQ(window.repaints(), 1);
    EXPECT_TRUE(services.calls().empty()) << "the answer itself carries out nothing";

    press(4);
    EXPECT_EQ(services.calls(), (Strings{"step 1", "send", "save 3"}));
}

TEST_F(DriverTest, ActivationWhileEngagedChangesNothing)
{
    driver.handleReport(kActivation);
    EXPECT_EQ(window.repaints(), 0);
    EXPECT_TRUE(services.calls().empty());
    EXPECT_TRUE(input.events().empty());
}

TEST_F(DriverTest, DpiFunctionRunsEvenWhenTheLevelStays)
{
    press(5); // K5: DPI down
    press(4); // K4: DPI up
    model.companions.buttonDpiRole[1] = 2;
    press(1);
    EXPECT_EQ(services.calls(), (Strings{"step -1", "send", "save 3", "step 1", "send", "save 3",
                                         "step 2", "send", "save 3"}));
    EXPECT_EQ(window.repaints(), 3);
}

TEST_F(DriverTest, DpiUpAndDownStopAtTheEndsAndCycleWraps)
{
    struct Case {
        int from;
        std::array<std::uint8_t, 4> enabled;
        int slot;                // 4 up, 5 down, 1 cycle
        std::vector<int> levels; // after each press
    };
    const Case cases[] = {
        {3, {1, 1, 1, 1}, 4, {3}},       // up at the top stays
        {1, {1, 1, 0, 0}, 4, {1}},       // nothing enabled above
        {0, {1, 0, 1, 1}, 4, {2, 3, 3}}, // skips a disabled level, no wrap
        {0, {1, 1, 1, 1}, 5, {0}},       // down at the bottom stays
        {3, {1, 0, 1, 1}, 5, {2, 0, 0}}, // skips a disabled level, no wrap
        {3, {1, 0, 1, 0}, 1, {0, 2, 0}}, // cycle wraps from 3 to 0
        {2, {0, 0, 1, 0}, 1, {2}},       // only the current level
        {1, {0, 0, 0, 0}, 1, {1}},       // nothing enabled (edited file)
    };
    model.companions.buttonDpiRole[1] = 2;
    for (const Case& c : cases) {
        model.workingSettings.DPI_LEVEL = c.from;
        for (int j = 0; j < 4; ++j)
            model.workingSettings.dpiEnabled(j) = c.enabled[static_cast<std::size_t>(j)];
        std::vector<int> levels;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            services.clear();
            press(c.slot);
            levels.push_back(model.workingSettings.DPI_LEVEL);
            // Sent and saved even when the level stayed.
            EXPECT_EQ(services.calls().size(), 3u);
        }
        EXPECT_EQ(levels, c.levels) << "from " << c.from << " slot " << c.slot;
    }
}

TEST_F(DriverTest, RoleOfTheLastUploadWinsOverAChangedCode)
{
    model.workingSettings.K4 = 31; // edited in the window, not uploaded: role stays "up"
    press(4);
    EXPECT_EQ(services.calls(), (Strings{"step 1", "send", "save 3"}));
    EXPECT_TRUE(input.events().empty());
}

TEST_F(DriverTest, CtrlShortcutsAreFourKeyEventsAroundATwentyMillisecondPause)
{
    struct Case {
        FunctionCode code;
        std::uint8_t letter;
    };
    for (const Case c : {Case{31, 0x43}, Case{32, 0x56}, Case{33, 0x41}, Case{34, 0x5A}}) {
        SteadyClock realClock;
        RecordingInputSynth keys;
        DriverThread realDriver{hid,    link, flags, model,  services,
                                macros, keys, shell, window, realClock};
        setCode(2, c.code);
        realDriver.handleReport(pressOf(2));
        const std::uint8_t scan = keys.scanCodeFor(c.letter);
        const std::vector<Event> expected = {
            RecordingInputSynth::keyEvent(kCtrl, 0, 0),
            RecordingInputSynth::keyEvent(c.letter, scan, 0),
            RecordingInputSynth::keyEvent(c.letter, scan, InputSynth::kKeyUp),
            RecordingInputSynth::keyEvent(kCtrl, 0, InputSynth::kKeyUp)};
        const auto events = keys.events();
        ASSERT_EQ(events, expected) << c.code;
        EXPECT_GE(events[2].at - events[1].at, 20ms);
    }
}

TEST_F(DriverTest, AltF4AndMuteWithoutPause)
{
    setCode(3, 35);
    setCode(6, 26);
    press(3);
    press(6);
    const std::uint8_t f4 = input.scanCodeFor(0x73);
    const std::vector<Event> expected = {
        RecordingInputSynth::keyEvent(kAlt, 0, 0),
        RecordingInputSynth::keyEvent(0x73, f4, 0),
        RecordingInputSynth::keyEvent(0x73, f4, InputSynth::kKeyUp),
        RecordingInputSynth::keyEvent(kAlt, 0, InputSynth::kKeyUp),
        RecordingInputSynth::keyEvent(0xAD, 0, 0),
        RecordingInputSynth::keyEvent(0xAD, 0, InputSynth::kKeyUp)};
    EXPECT_EQ(input.events(), expected);
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(DriverTest, DesktopActions)
{
    struct Case {
        FunctionCode code;
        const char* action;
    };
    for (const Case c :
         {Case{36, "folder"}, Case{37, "lock"}, Case{38, "calculator"}, Case{39, "terminal"}}) {
        setCode(7, c.code);
        press(7);
        EXPECT_EQ(shell.calls().back(), c.action) << c.code;
    }
    EXPECT_EQ(shell.calls().size(), 4u);
}

TEST_F(DriverTest, NextProfileCyclesAndUploadsWithoutTheLock)
{
    setCode(1, 40);
    const std::pair<int, int> steps[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {0, 1}, {9, 1}};
    for (const auto& [from, to] : steps) {
        services.clear();
        model.currentProfile = from;
        press(1);
        EXPECT_EQ(model.currentProfile, to);
        EXPECT_EQ(services.calls(), (Strings{"load " + std::to_string(to), "upload"})) << from;
    }
    EXPECT_EQ(window.repaints(), 7);
}

// The window learns of every level a DPI button moved to and of every profile switch, so it can
// tell the user while it is out of sight; a press that leaves the level where it was is no news.
TEST_F(DriverTest, ReportsMovedLevelsAndProfileSwitchesToTheWindow)
{
    const std::uint8_t steps[] = {1, 2, 4, 0}; // 1200, 1600, 2400, 3200
    for (int j = 0; j < 4; ++j) {
        model.workingSettings.dpiStep(j) = steps[j];
        model.workingSettings.dpiEnabled(j) = 1;
    }
    model.workingSettings.DPI_LEVEL = 2;
    press(4); // up: level 3
    press(4); // up at the top: stays
    press(5); // down: level 2
    setCode(1, 40);
    model.currentProfile = 5;
    press(1); // next profile: 1
    using Kind = MouseChange::Kind;
    EXPECT_EQ(window.changes(),
              (std::vector<MouseChange>{{.kind = Kind::DpiLevel, .dpiLevel = 3, .dpi = 3200},
                                        {.kind = Kind::DpiLevel, .dpiLevel = 2, .dpi = 2400},
                                        {.kind = Kind::Profile, .profile = 1}}));
}

TEST_F(DriverTest, ReportsThatSelectNothingDoNothing)
{
    macros.addMacro(u"only");
    setCode(1, 42); // a macro slot that is not in use
    setCode(2, 27); // reported by the mouse, no function
    setCode(3, 53);
    setCode(4, 17); // a DPI code edited in after the last upload: no DPI role yet
    press(1);
    press(2);
    press(3);
    press(4);
    driver.handleReport(std::vector<std::uint8_t>{6, 0xF7}); // no slot has button 7
    driver.handleReport(std::vector<std::uint8_t>{6, 0x12});
    driver.handleReport(std::vector<std::uint8_t>{6});
    EXPECT_TRUE(input.events().empty());
    EXPECT_TRUE(services.calls().empty());
    EXPECT_TRUE(shell.calls().empty());
    EXPECT_EQ(window.repaints(), 0);
}

TEST_F(DriverTest, MacroCodePlaysTheMacro)
{
    macros.addMacro(u"one");
    macros.addMacro(u"two");
    RecordingWindowPort editor;
    macros.insertEvent(1, 0, 0xF1, 1, editor);
    macros.insertEvent(1, 1, 0xF1, 2, editor);
    setCode(6, 42);
    press(6);
    const std::vector<Event> expected = {RecordingInputSynth::mouseEvent(InputSynth::kRightDown),
                                         RecordingInputSynth::mouseEvent(InputSynth::kRightUp)};
    EXPECT_EQ(input.events(), expected);
    EXPECT_EQ(clock.sleeps(), (std::vector<Clock::Duration>{30ms, 30ms}));
}

// After a switch to another user at the seat, the presses are that user's: no function of this
// user's buttons is carried out, neither into the other session (keys, macros, desktop actions)
// nor to the mouse under that user (DPI steps, profiles). Back in front, presses count again.
TEST_F(DriverTest, WhileTheSessionIsInactivePressesAreDropped)
{
    macros.addMacro(u"m");
    RecordingWindowPort editor;
    macros.insertEvent(0, 0, 0x41, 1, editor);
    setCode(1, 26); // mute
    setCode(2, 31); // Ctrl+C
    setCode(3, 35); // Alt+F4
    setCode(6, 41); // the macro
    setCode(7, 37); // lock
    // K4 and K5 step the DPI level (factory roles).
    const auto pressAll = [this] {
        for (const int slot : {1, 2, 3, 4, 5, 6, 7})
            press(slot);
    };
    session.setActive(false);
    pressAll();
    setCode(2, 40); // next profile
    press(2);
    EXPECT_TRUE(input.events().empty());
    EXPECT_TRUE(services.calls().empty());
    EXPECT_TRUE(shell.calls().empty());
    EXPECT_TRUE(clock.sleeps().empty());
    EXPECT_EQ(window.repaints(), 0);
    EXPECT_EQ(model.currentProfile, 3);

    session.setActive(true);
    setCode(2, 31);
    pressAll();
    EXPECT_EQ(input.events().size(), 2u + 4u + 4u + 1u); // mute, Ctrl+C, Alt+F4, the macro
    EXPECT_EQ(services.calls(), (Strings{"step 1", "send", "save 3", "step -1", "send", "save 3"}));
    EXPECT_EQ(shell.calls(), (Strings{"lock"}));
}

// The activation answer only changes the driver's own state: it is taken in any session, so the
// presses count as soon as this user is back in front.
TEST_F(DriverTest, TheActivationAnswerIsTakenWhileTheSessionIsInactive)
{
    flags.driverEngaged = false;
    session.setActive(false);
    driver.handleReport(kActivation);
    EXPECT_TRUE(flags.driverEngaged);
    press(4);
    EXPECT_TRUE(services.calls().empty());
    session.setActive(true);
    press(4);
    EXPECT_EQ(services.calls(), (Strings{"step 1", "send", "save 3"}));
}

// A switch while a macro plays stops it at the next event: nothing more reaches the other user.
TEST_F(DriverTest, AMacroStopsSendingWhenTheSessionTurnsInactive)
{
    macros.addMacro(u"m");
    RecordingWindowPort editor;
    for (int k = 0; k < 6; ++k)
        macros.insertEvent(0, k, 0x41, static_cast<std::uint8_t>(1 + k % 2), editor);
    setCode(6, 41);
    int pauses = 0;
    clock.onSleep = [&] {
        if (++pauses == 2)
            session.setActive(false);
    };
    press(6);
    EXPECT_EQ(input.events().size(), 2u);
    EXPECT_EQ(clock.sleeps().size(), 2u) << "the rest of the macro is not waited either";
    session.setActive(true);
    press(6);
    EXPECT_EQ(input.events().size(), 2u + 6u) << "the next press plays the whole macro";
}

// The loop itself, on its own thread.
class DriverLoopTest : public DriverTest
{
protected:
    ~DriverLoopTest() override
    {
        driver.requestStop();
        hid.unplug();
        driver.join();
    }
};

TEST_F(DriverLoopTest, ReadsHandlesReportsInOrderAndStops)
{
    link.readHandle = 5;
    link.inputReportLength = 9;
    flags.driverEngaged = false;
    setCode(2, 26);
    hid.push(pressOf(2)); // ignored: not engaged yet
    hid.push(kActivation);
    hid.push(pressOf(2));
    hid.push(pressOf(2));
    driver.start(DriverThread::Priority::Normal);
    ASSERT_TRUE(hid.waitUntilDrained(5s));
    EXPECT_EQ(input.events().size(), 4u);
    EXPECT_TRUE(flags.driverEngaged);
    EXPECT_EQ(hid.lastReadLength(), 9u);
    // A pause follows every report.
    EXPECT_GE(clock.sleeps().size(), 4u);
    for (const auto slept : clock.sleeps())
        EXPECT_EQ(slept, DriverThread::kLoopPause);
}

// The session changes on the window thread while the driver thread reads.
TEST_F(DriverLoopTest, FollowsTheSessionSetFromAnotherThread)
{
    link.readHandle = 5;
    link.inputReportLength = 9;
    setCode(2, 26);
    session.setActive(false);
    hid.push(pressOf(2));
    driver.start(DriverThread::Priority::Normal);
    ASSERT_TRUE(hid.waitUntilDrained(5s));
    std::thread([&] { session.setActive(true); }).join();
    hid.push(pressOf(2));
    ASSERT_TRUE(input.waitForEvents(2, 5s));
    ASSERT_TRUE(hid.waitUntilDrained(5s));
    EXPECT_EQ(input.events().size(), 2u) << "only the press made in front counts";
}

TEST_F(DriverLoopTest, WithoutADeviceItRetriesEveryTwoMilliseconds)
{
    std::atomic<int> pauses{0};
    clock.onSleep = [&] {
        if (++pauses == 5)
            link.readHandle = 5; // the mouse arrives
    };
    setCode(2, 26);
    hid.push(pressOf(2));
    driver.start(DriverThread::Priority::Normal);
    ASSERT_TRUE(input.waitForEvents(2, 5s));
    EXPECT_GE(pauses.load(), 5);
    ASSERT_TRUE(hid.waitUntilDrained(5s));
    EXPECT_EQ(hid.reads(), 2) << "no read is made without a handle";
}

} // namespace
} // namespace virevur

namespace virevur
{
namespace
{

// The window thread rewrites the macro while the driver plays it: every play sees one whole
// record, never half of each.
TEST(MacroWhileEditedTest, PlayerNeverSeesATornRecord)
{
    MacroTable table;
    table.addMacro(u"m");
    const auto recordOf = [](std::uint8_t code) {
        MacroRecord record;
        record.setName(u"m");
        record.eventCount = 200;
        for (std::size_t k = 0; k < 200; ++k)
            record.setEvent(k, {code, 1, 0});
        return record;
    };
    const MacroRecord a = recordOf(0x41), b = recordOf(0x42);
    table.setRecord(0, a);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done.load(); ++i)
            table.setRecord(0, i % 2 ? a : b);
    });
    ManualClock clock;
    for (int play = 0; play < 200; ++play) {
        RecordingInputSynth input;
        MacroPlayer player(input, clock);
        ASSERT_TRUE(player.playMacro(table, 0));
        const auto events = input.events();
        ASSERT_EQ(events.size(), 200u);
        for (const auto& event : events)
            ASSERT_EQ(event.virtualKey, events.front().virtualKey) << "play " << play;
    }
    done = true;
    writer.join();
}

} // namespace
} // namespace virevur
