// The driver thread with the program's own services on the simulated mouse: the profile store
// on a scratch "config.ini", the real settings upload and the blink thread it starts.
#include "device/DeviceLink.h"
#include "device/SettingsUploader.h"
#include "driver/DriverThread.h"
#include "driver/IndicatorThreads.h"
#include "driver/ProfileDriverServices.h"
#include "macros/MacroTable.h"
#include "platform/IniFile.h"
#include "platform/fake/ManualClock.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;

// Polls until done() holds or five seconds have passed.
template <typename Predicate> bool eventually(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class DriverWithMouseTest : public ::testing::Test
{
protected:
    DriverWithMouseTest()
    {
        uploader.startBlinkThread = [this] { indicators.startBlinkThread(); };
        // Profiles 1 and 2: factory buttons; profile 2 has K4 on next profile and K5 on Ctrl+C.
        model.setFactoryProfile();
        store.saveProfile(1);
        model.workingSettings.K4 = 40;
        model.workingSettings.K5 = 31;
        store.saveProfile(2);
        store.loadProfile(1);
        model.currentProfile = 1;
        EXPECT_TRUE(discoverDevice(mouse, link));
        driver.start(DriverThread::Priority::Normal);
    }
    ~DriverWithMouseTest() override
    {
        driver.requestStop();
        mouse.unplug(); // wakes the blocked read
        driver.join();
        for (auto& thread : blinkThreads)
            thread.join();
    }

    int configValue(const std::string& section, const std::string& key)
    {
        return std::stoi(IniDocument::load(dir / "config.ini").value(section, key).value_or("-99"));
    }
    int level()
    {
        std::lock_guard lock(model.settingsLock);
        return model.workingSettings.DPI_LEVEL;
    }

    test::TempDir dir;
    SimulatedMouse mouse;
    DeviceLink link;
    RuntimeFlags flags;
    SettingsModel model;
    ProfileStore store{model, dir / "config.ini"};
    RecordingWindowPort window;
    SettingsUploader uploader{store, link, mouse, flags, window};
    ProfileDriverServices services{store, uploader};
    MacroTable macros;
    RecordingInputSynth input;
    RecordingShell shell;
    SteadyClock clock;
    std::vector<std::thread> blinkThreads;
    IndicatorThreads indicators{flags, model, window, clock, [this](std::function<void()> body) {
                                    blinkThreads.emplace_back(std::move(body));
                                }};
    DriverThread driver{mouse, link, flags, model, services, macros, input, shell, window, clock};
};

TEST_F(DriverWithMouseTest, NoPressBeforeTheActivationClickThenDpiUp)
{
    flags.currentPage = UiPage::Advanced; // the blink thread ends at once
    uploader.uploadSettings();
    EXPECT_FALSE(flags.driverEngaged);
    EXPECT_EQ(flags.blinkButton, 4);

    mouse.pressButton(8); // a stray press report before the answer: ignored
    ASSERT_TRUE(eventually([&] { return mouse.pendingInputReports() == 0; }));
    mouse.clickButton(8); // the activation answer
    ASSERT_TRUE(eventually([&] { return flags.driverEngaged.load(); }));
    EXPECT_EQ(level(), 0);

    mouse.clickButton(8); // K4: DPI up
    ASSERT_TRUE(eventually([&] { return level() == 1; }));
    ASSERT_TRUE(eventually([&] { return mouse.state().dpiLevel == 1; }));
    EXPECT_EQ(configValue("Config1", "DPI_LEVEL"), 1);
    mouse.clickButton(6); // K5: DPI down
    ASSERT_TRUE(eventually([&] { return mouse.state().dpiLevel == 0; }));
    EXPECT_TRUE(input.events().empty());
}

TEST_F(DriverWithMouseTest, NextProfileLoadsUploadsAndWaitsForActivationAgain)
{
    flags.currentPage = UiPage::Advanced;
    model.workingSettings.K4 = 40;
    uploader.uploadSettings();
    mouse.clickButton(8); // activation
    ASSERT_TRUE(eventually([&] { return flags.driverEngaged.load(); }));

    mouse.clickButton(8); // next profile: 1 -> 2, whose K4 is a software function again
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(model.settingsLock);
        return model.currentProfile == 2;
    }));
    ASSERT_TRUE(eventually([&] { return !flags.driverEngaged.load(); }));
    EXPECT_EQ(configValue("Init", "CurConfig"), 2);
    EXPECT_EQ(model.snapshot().K5, 31);

    mouse.clickButton(8); // activation for the new upload
    ASSERT_TRUE(eventually([&] { return flags.driverEngaged.load(); }));
    mouse.clickButton(6); // K5: Ctrl+C
    ASSERT_TRUE(input.waitForEvents(4, 5s));
    const auto events = input.events();
    EXPECT_EQ(events[1].virtualKey, 0x43);
    EXPECT_GE(events[2].at - events[1].at, 20ms);
}

// The upload starts the blink thread while another page is shown: the thread ends at once, and
// the main page can start a new one later.
TEST(BlinkFromUploadTest, ThreadThatEndsAtOnceLeavesTheRunningMarkCleared)
{
    test::TempDir dir;
    SimulatedMouse mouse;
    DeviceLink link;
    RuntimeFlags flags;
    SettingsModel model;
    ProfileStore store{model, dir / "config.ini"};
    RecordingWindowPort window;
    SettingsUploader uploader{store, link, mouse, flags, window};
    ManualClock clock;
    // Runs each thread body at once, inside the starter, which is the worst case of timing.
    IndicatorThreads indicators{flags, model, window, clock,
                                [](std::function<void()> body) { body(); }};
    uploader.startBlinkThread = [&] { indicators.startBlinkThread(); };
    model.setFactoryProfile();
    ASSERT_TRUE(discoverDevice(mouse, link));
    flags.currentPage = UiPage::Color;

    uploader.uploadSettings();
    EXPECT_FALSE(flags.driverEngaged);
    EXPECT_FALSE(flags.blinkRunning);

    flags.currentPage = UiPage::Main;
    int bursts = 0;
    clock.onSleep = [&] {
        if (++bursts == 6)
            flags.driverEngaged = true;
    };
    indicators.startBlinkThreadIfIdle(); // the change to the main page
    EXPECT_EQ(bursts, 6);
}

} // namespace
} // namespace virevur
