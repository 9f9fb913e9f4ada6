#include "device/DeviceLink.h"
#include "device/SettingsUploader.h"
#include "platform/IniFile.h"
#include "platform/fake/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace virevur
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// Records what the core asks of the window. While a message "waits for the user" it checks from
// another thread whether settingsLock is free, as the window thread would need it to paint.
class RecordingWindow : public WindowPort
{
public:
    explicit RecordingWindow(std::recursive_mutex& lock) : m_lock(lock) {}

    void showMessage(std::string_view text) override
    {
        bool free = false;
        std::thread other([&] {
            if (m_lock.try_lock()) {
                free = true;
                m_lock.unlock();
            }
        });
        other.join();
        std::lock_guard guard(m_mutex);
        messages.emplace_back(text);
        lockFreeDuringMessage.push_back(free);
    }
    void requestRepaint() override { ++repaints; }

    std::mutex m_mutex;
    std::vector<std::string> messages;
    std::vector<bool> lockFreeDuringMessage;
    std::atomic<int> repaints{0};

private:
    std::recursive_mutex& m_lock;
};

Bytes padded(Bytes head, std::size_t length = 9)
{
    head.resize(length, 0);
    return head;
}

// Factory settings on profile 1, the simulated mouse discovered, a config file in a fresh folder.
class Upload : public ::testing::Test
{
protected:
    Upload()
        : m_dir(makeDir()), store(model, m_dir / "config.ini"), window(model.settingsLock),
          uploader(store, link, mouse, flags, window)
    {
        model.setFactoryProfile();
        model.currentProfile = 1;
        link.connected = discoverDevice(mouse, link);
        uploader.startBlinkThread = [this] { ++blinkStarts; };
    }
    ~Upload() override { std::filesystem::remove_all(m_dir); }

    static std::filesystem::path makeDir()
    {
        std::random_device random;
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("virevur-upload-" + std::to_string(random()) + std::to_string(random()));
        if (!std::filesystem::create_directory(dir))
            std::abort();
        return dir;
    }
    std::string stored(std::string_view section, std::string_view key)
    {
        return readProfileString(store.configPath(), section, key, 10);
    }

    std::filesystem::path m_dir;
    SettingsModel model;
    ProfileStore store;
    SimulatedMouse mouse;
    DeviceLink link;
    RuntimeFlags flags;
    RecordingWindow window;
    SettingsUploader uploader;
    int blinkStarts = 0;
};

TEST_F(Upload, FactorySettingsByteForByte)
{
    ASSERT_TRUE(link.connected);
    uploader.uploadSettings();
    EXPECT_EQ(mouse.featureReports(), (std::vector<Bytes>{
                                          padded({7, 0x10, 1, 1}),
                                          padded({7, 0x10, 3, 3}),
                                          padded({7, 0x10, 2, 2}),
                                          padded({7, 0x10, 8, 0x1F}),
                                          padded({7, 0x10, 6, 0x1F}),
                                          padded({7, 0x10, 5, 5}),
                                          padded({7, 0x10, 4, 4}),
                                          padded({7, 0x11, 0, 0}),
                                          padded({7, 0x09, 0, 0x90}),
                                      }));
    EXPECT_FALSE(flags.driverEngaged);
    EXPECT_EQ(flags.blinkButton, 4);
    EXPECT_TRUE(flags.blinkOn);
    EXPECT_TRUE(flags.blinkGuard);
    EXPECT_TRUE(flags.blinkRunning);
    EXPECT_EQ(blinkStarts, 1);
    EXPECT_EQ(model.companions.buttonDpiRole,
              (std::array<std::int32_t, 8>{0, 0, 0, 0, 1, -1, 0, 0}));
    EXPECT_EQ(model.companions.appliedDpi, (std::array<std::uint8_t, 4>{1, 2, 4, 0}));
    EXPECT_EQ(window.repaints, 1);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(stored("Init", "CurConfig"), "1");
    EXPECT_EQ(stored("Config6", "K4"), "17");
    EXPECT_EQ(stored("Config1", "DPI_SET3"), "4");

    // The mouse took it all and waits for the activation click.
    const auto state = mouse.state();
    EXPECT_EQ(state.buttonCodes[8], 0x1F);
    EXPECT_EQ(state.dpiStep, 1);
    EXPECT_TRUE(state.awaitingActivation);

    // While the blink thread runs, another upload starts none.
    uploader.uploadSettings();
    EXPECT_EQ(blinkStarts, 1);
    EXPECT_EQ(mouse.featureReports().size(), 18u);
}

TEST_F(Upload, WithoutSoftwareFunctionsTheDriverStaysEngaged)
{
    model.workingSettings.K4 = 11; // device codes only
    model.workingSettings.K5 = 7;  // no button command at all
    uploader.uploadSettings();
    EXPECT_TRUE(flags.driverEngaged);
    EXPECT_FALSE(flags.blinkGuard);
    EXPECT_EQ(blinkStarts, 0);
    const auto reports = mouse.featureReports();
    ASSERT_EQ(reports.size(), 8u); // six buttons, wheel, DPI
    EXPECT_EQ(reports[3], padded({7, 0x10, 8, 7}));
    EXPECT_EQ(reports[4], padded({7, 0x10, 5, 5}));
}

TEST_F(Upload, ColourKeyIsRefusedOnceWithTheLockReleased)
{
    model.workingSettings.K4 = 19;
    uploader.uploadSettings();
    ASSERT_EQ(window.messages, (std::vector<std::string>{"取色键无效,请设置为其他键"}));
    EXPECT_EQ(window.lockFreeDuringMessage, (std::vector<bool>{true}));
    EXPECT_EQ(model.workingSettings.K4, 12);
    EXPECT_EQ(mouse.featureReports()[3], padded({7, 0x10, 8, 8}));
    EXPECT_EQ(stored("Config1", "K4"), "12");
    // The next upload has nothing to refuse.
    uploader.uploadSettings();
    EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(Upload, EachRefusedSlotGetsItsOwnMessage)
{
    model.workingSettings.K2 = 19;
    model.workingSettings.K7 = 19;
    uploader.uploadSettings();
    EXPECT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.lockFreeDuringMessage, (std::vector<bool>{true, true}));
    EXPECT_EQ(model.workingSettings.K2, 12);
    EXPECT_EQ(model.workingSettings.K7, 12);
}

TEST_F(Upload, DpiAndLedCombineIntoOneByte)
{
    model.workingSettings.DPI_SET2 = 0;
    model.workingSettings.DPI_LEVEL = 1;
    model.workingSettings.LED_STATUS = 3;
    uploader.uploadSettings();
    EXPECT_EQ(mouse.featureReports().back(), padded({7, 0x09, 1, 0x83}));
    EXPECT_EQ(mouse.state().ledMode, 3);
}

TEST_F(Upload, DpiReportUsesTheAppliedStepsUntilTheNextUpload)
{
    uploader.uploadSettings();
    mouse.clearRecords();
    model.setDpiStep(0, 3); // edited in the window, not applied
    uploader.sendDpiLedReport();
    EXPECT_EQ(mouse.featureReports(), (std::vector<Bytes>{padded({7, 0x09, 0, 0x90})}));
}

TEST_F(Upload, LevelOutsideTheFourStepsNeverIndexesPastThem)
{
    model.companions.appliedDpi = {1, 2, 3, 4};
    for (const auto& [level, expected] :
         std::vector<std::pair<int, Bytes>>{{7, padded({7, 0x09, 3, 0xC0})},
                                            {-2, padded({7, 0x09, 0, 0x90})},
                                            {1000000, padded({7, 0x09, 3, 0xC0})}}) {
        mouse.clearRecords();
        model.workingSettings.DPI_LEVEL = level;
        uploader.sendDpiLedReport();
        EXPECT_EQ(mouse.featureReports(), (std::vector<Bytes>{expected})) << level;
    }
}

TEST_F(Upload, InvalidWriteHandleSendsNothingButStillWritesTheFile)
{
    link.writeHandle = kInvalidHidHandle;
    model.workingSettings.K4 = 19;
    uploader.uploadSettings();
    uploader.sendReleaseReport();
    EXPECT_TRUE(mouse.sendAttempts().empty());
    EXPECT_EQ(stored("Init", "CurConfig"), "1");
    EXPECT_EQ(stored("Config6", "K1"), "1");
    EXPECT_EQ(stored("Config1", "K4"), "12");
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_FALSE(flags.driverEngaged); // the prompt still names the button
    EXPECT_EQ(window.repaints, 1);
}

TEST_F(Upload, NoDeviceAtAllStillSavesTheProfile)
{
    DeviceLink none; // never scanned: both handles 0
    SettingsUploader offline(store, none, mouse, flags, window);
    model.currentProfile = 3;
    offline.uploadSettings();
    offline.sendReleaseReport();
    EXPECT_TRUE(mouse.sendAttempts().empty());
    EXPECT_EQ(stored("Init", "CurConfig"), "3");
    EXPECT_EQ(stored("Config3", "K5"), "18");
}

TEST_F(Upload, ReleaseReportIsPaddedToTheFeatureLength)
{
    uploader.sendReleaseReport();
    EXPECT_EQ(mouse.featureReports(), (std::vector<Bytes>{padded({7, 0x20, 0, 0})}));
    EXPECT_TRUE(mouse.state().released);

    SimulatedMouseOptions wide;
    wide.featureReportLength = 64;
    SimulatedMouse wideMouse(wide);
    DeviceLink wideLink;
    ASSERT_TRUE(discoverDevice(wideMouse, wideLink));
    SettingsUploader wideUploader(store, wideLink, wideMouse, flags, window);
    wideUploader.sendReleaseReport();
    EXPECT_EQ(wideMouse.featureReports(), (std::vector<Bytes>{padded({7, 0x20, 0, 0}, 64)}));
}

// The window thread uploads while the driver thread sends DPI reports: every report arrives whole.
TEST_F(Upload, ThreadsUploadAndDpiReportsDoNotInterleaveBytes)
{
    std::thread driver([this] {
        for (int i = 0; i < 200; ++i)
            uploader.sendDpiLedReport();
    });
    for (int i = 0; i < 20; ++i)
        uploader.uploadSettings();
    driver.join();
    const auto reports = mouse.featureReports();
    EXPECT_EQ(reports.size(), 200u + 20u * 9u);
    for (const auto& report : reports) {
        ASSERT_EQ(report.size(), 9u);
        if (report[1] == 0x09) {
            EXPECT_EQ(report[3], 0x90);
        }
    }
}

} // namespace
} // namespace virevur
