// The hidraw adapter against device nodes that the kernel serves: the test mouse (a FUSE file
// system with the simulated mouse behind it) bound on /dev/hidraw0... in a mount namespace of the
// test's own, and a sysfs tree laid out as the kernel's on /sys. Root only (CI runs as root).
#include "tests/device/KernelMouse.h"
#include "device/DeviceLink.h"
#include "device/SettingsUploader.h"
#include "driver/DriverThread.h"
#include "driver/ProfileDriverServices.h"
#include "macros/MacroTable.h"
#include "platform/IniFile.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/SimulatedMouse.h"
#include "platform/linux/LinuxHid.h"
#include "tests/RunCommand.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using test::KernelMouse;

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

// Hot-plug events as the test tells them, through a pipe as a udev monitor's socket would signal.
class ScriptedMonitor : public HidHotplugMonitor
{
public:
    ScriptedMonitor()
    {
        [[maybe_unused]] const int ok = ::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK);
    }
    ~ScriptedMonitor() override
    {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    int fd() const override { return m_pipe[0]; }
    std::vector<HidEvent> takePendingEvents() override
    {
        char drain[64];
        while (::read(m_pipe[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard lock(m_mutex);
        return std::exchange(m_events, {});
    }
    void happen(HidEvent event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
        [[maybe_unused]] const auto written = ::write(m_pipe[1], "x", 1);
    }

private:
    std::array<int, 2> m_pipe{-1, -1};
    std::mutex m_mutex;
    std::vector<HidEvent> m_events;
};

class KernelMouseTest : public ::testing::Test
{
protected:
    void SetUp() override { start(KernelMouse::usualNodes()); }

    void start(std::vector<KernelMouse::Node> nodes)
    {
        if (const std::string reason = KernelMouse::unavailableReason(); !reason.empty())
            GTEST_SKIP() << reason;
        mouse = std::make_unique<KernelMouse>(std::move(nodes));
        ASSERT_EQ(mouse->error(), "");
        auto events = std::make_unique<ScriptedMonitor>();
        monitor = events.get();
        hid = std::make_unique<LinuxHidBackend>(mouse->sysfsRoot(), std::move(events));
    }

    void TearDown() override
    {
        hid.reset(); // closes the nodes before the mouse goes
        mouse.reset();
    }

    std::unique_ptr<KernelMouse> mouse;
    ScriptedMonitor* monitor = nullptr;
    std::unique_ptr<LinuxHidBackend> hid;
};

TEST_F(KernelMouseTest, FindsTheMouseAmongOtherDevicesAndOpensItsVendorCollections)
{
    const auto interfaces = hid->listInterfaces();
    ASSERT_EQ(interfaces.size(), 4u);
    struct Expected {
        const char* path;
        std::uint16_t vendor, usagePage, usage, input, feature;
    };
    const Expected expected[] = {
        {"/dev/hidraw0", 0x1234, 0x01, 0x06, 8, 0},   // a keyboard of another maker (no IDs)
        {"/dev/hidraw1", 0x18F8, 0x01, 0x02, 5, 0},   // the mouse's pointing collection
        {"/dev/hidraw2", 0x18F8, 0xFF00, 0x01, 9, 0}, // its input collection
        {"/dev/hidraw3", 0x18F8, 0xFF01, 0x01, 0, 9}, // its feature collection
    };
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(interfaces[i]) << i;
        EXPECT_EQ(interfaces[i]->path, expected[i].path);
        EXPECT_EQ(interfaces[i]->vendorId, expected[i].vendor);
        EXPECT_EQ(interfaces[i]->usagePage, expected[i].usagePage) << i;
        EXPECT_EQ(interfaces[i]->usage, expected[i].usage) << i;
        EXPECT_EQ(interfaces[i]->inputReportLength, expected[i].input) << i;
        EXPECT_EQ(interfaces[i]->featureReportLength, expected[i].feature) << i;
    }

    DeviceLink link;
    ASSERT_TRUE(discoverDevice(*hid, link));
    EXPECT_EQ(link.devicePath, "/dev/hidraw3");
    EXPECT_GT(link.readHandle.load(), 0);
    EXPECT_GT(link.writeHandle.load(), 0);
    EXPECT_EQ(link.inputReportLength.load(), 9);
    EXPECT_EQ(link.featureReportLength.load(), 9);
    // Listing asked no node (sysfs has the descriptors); only the two vendor collections were
    // opened, each in its own mode.
    EXPECT_EQ(mouse->opens(),
              (std::vector<std::string>{"open input rdonly", "open feature wronly"}));
}

// The reader of sysfs against libudev's enumeration is in LinuxHidTest (on the host's /sys).

// Every function code (0 to 54) on some button, every DPI step, LED mode, level and wheel value.
std::vector<ProfileSettings> profileTable()
{
    std::vector<ProfileSettings> table;
    for (int p = 0; p < 8; ++p) {
        ProfileSettings settings;
        for (int n = 1; n <= 7; ++n)
            settings.button(n) = (p * 7 + n - 1) % 55;
        settings.WHEEL_STATUS = p % 2;
        settings.DPI_LEVEL = p % 4;
        for (int j = 0; j < 4; ++j) {
            settings.dpiStep(j) = static_cast<std::uint8_t>((p + j) % 5);
            settings.dpiEnabled(j) = 1;
        }
        settings.LED_STATUS = static_cast<std::uint8_t>(p % 4);
        table.push_back(settings);
    }
    return table;
}

void uploadOn(HidBackend& backend, const ProfileSettings& settings,
              const std::filesystem::path& config)
{
    SettingsModel model;
    ProfileStore store(model, config);
    DeviceLink link;
    RuntimeFlags flags;
    RecordingWindowPort window;
    SettingsUploader uploader(store, link, backend, flags, window);
    uploader.startBlinkThread = [] {};
    model.currentProfile = 1;
    model.workingSettings = settings;
    link.connected = discoverDevice(backend, link);
    uploader.uploadSettings();
    uploader.sendReleaseReport();
}

TEST_F(KernelMouseTest, EveryUploadReachesTheNodeByteForByteAsOnTheSimulatedMouse)
{
    test::TempDir dir;
    int index = 0;
    SimulatedMouse simulated; // one mouse for all, as the test mouse keeps what it was told
    for (const ProfileSettings& settings : profileTable()) {
        SCOPED_TRACE(index);
        simulated.clearRecords();
        uploadOn(simulated, settings, dir / ("simulated" + std::to_string(index) + ".ini"));
        ASSERT_TRUE(mouse->command("clear"));
        LinuxHidBackend real(mouse->sysfsRoot(), nullptr);
        uploadOn(real, settings, dir / ("kernel" + std::to_string(index) + ".ini"));

        const auto sent = simulated.featureReports();
        ASSERT_EQ(sent.size(), simulated.sendAttemptCount()); // all of them taken
        EXPECT_EQ(mouse->featureReports(true), sent);
        const auto state = simulated.state();
        std::string expected = "state buttons=";
        for (std::size_t b = 1; b < state.buttonCodes.size(); ++b)
            expected += std::to_string(state.buttonCodes[b]) + (b < 8 ? "," : "");
        expected += " wheel=" + std::to_string(state.wheel) +
                    " level=" + std::to_string(state.dpiLevel) +
                    " step=" + std::to_string(state.dpiStep) +
                    " led=" + std::to_string(state.ledMode) + " released=1";
        EXPECT_EQ(mouse->state(), expected);
        ++index;
    }
}

TEST_F(KernelMouseTest, UnplugMidUploadEndsTheUploadAndKeepsTheFiles)
{
    test::TempDir dir;
    ASSERT_TRUE(mouse->command("unplug-after 3"));
    SettingsModel model;
    ProfileStore store(model, dir / "config.ini");
    DeviceLink link;
    RuntimeFlags flags;
    RecordingWindowPort window;
    SettingsUploader uploader(store, link, *hid, flags, window);
    uploader.startBlinkThread = [] {};
    model.setFactoryProfile();
    model.currentProfile = 1;
    ASSERT_TRUE(discoverDevice(*hid, link));
    uploader.uploadSettings(); // returns: the rest of the reports fail
    const auto all = mouse->featureReports(true);
    EXPECT_EQ(mouse->featureReports().size(), 3u);
    EXPECT_EQ(all.size(), 9u); // every report was tried, none retried
    EXPECT_EQ(readProfileString(dir / "config.ini", "Config6", "K4", 10), "17");
    EXPECT_EQ(readProfileString(dir / "config.ini", "Config1", "K4", 10), "17");
}

// The test mouse answers as hidraw does; the tests above rely on it.
TEST_F(KernelMouseTest, TheNodesAnswerAsHidrawDoes)
{
    const int input = ::open("/dev/hidraw2", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int feature = ::open("/dev/hidraw3", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    ASSERT_GE(feature, 0);
    std::array<std::uint8_t, 16> buffer{};
    errno = 0;
    EXPECT_EQ(::read(input, buffer.data(), buffer.size()), -1);
    EXPECT_EQ(errno, EAGAIN);
    pollfd watch{input, POLLIN | POLLOUT, 0};
    EXPECT_EQ(::poll(&watch, 1, 0), 1);
    EXPECT_EQ(watch.revents, POLLOUT); // writable always, as hidraw is; nothing to read
    watch.events = POLLIN;
    hidraw_devinfo info{};
    ASSERT_EQ(::ioctl(feature, HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(static_cast<std::uint16_t>(info.vendor), 0x18F8);
    EXPECT_EQ(static_cast<std::uint16_t>(info.product), 0x0F99);
    std::array<std::uint8_t, 9> report{7, 0x11, 1};
    EXPECT_EQ(::ioctl(feature, HIDIOCSFEATURE(9), report.data()), 9);
    report[0] = 5; // a report the mouse does not take: the device stalls it
    EXPECT_EQ(::ioctl(feature, HIDIOCSFEATURE(9), report.data()), -1);
    EXPECT_EQ(errno, EPIPE);

    ASSERT_TRUE(mouse->command("input 06 f1"));
    watch.revents = 0;
    ASSERT_EQ(::poll(&watch, 1, 1000), 1);
    EXPECT_NE(watch.revents & POLLIN, 0);
    EXPECT_EQ(::read(input, buffer.data(), buffer.size()), 2);

    ASSERT_TRUE(mouse->command("unplug"));
    watch.revents = 0;
    ASSERT_EQ(::poll(&watch, 1, 0), 1);
    EXPECT_EQ(watch.revents & (POLLERR | POLLHUP), POLLERR | POLLHUP);
    EXPECT_EQ(::read(input, buffer.data(), buffer.size()), -1);
    EXPECT_EQ(errno, EIO);
    report[0] = 7;
    EXPECT_EQ(::ioctl(feature, HIDIOCSFEATURE(9), report.data()), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(::open("/dev/hidraw3", O_WRONLY | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENODEV);
    ::close(input);
    ::close(feature);
}

// What a read of the input node gives for reports of every length, through the kernel.
TEST_F(KernelMouseTest, ShortAndOverLongInputReportsReadAsTheKernelCutsThem)
{
    DeviceLink link;
    ASSERT_TRUE(discoverDevice(*hid, link));
    struct Case {
        const char* report;
        std::size_t length;
    };
    const Case cases[] = {
        {"06", 1},
        {"06 f8", 2},
        {"06 f8 00 00 00 00 00 00 00", 9},
        {"06 f3 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 17 18 19", 9},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mouse->command(std::string("input ") + c.report));
        std::array<std::uint8_t, 9> buffer{};
        EXPECT_EQ(hid->readInputReport(link.readHandle, buffer), c.length) << c.report;
        EXPECT_EQ(buffer[0], 6);
    }
}

class KernelDriver : public KernelMouseTest
{
protected:
    void SetUp() override
    {
        KernelMouseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        uploader = std::make_unique<SettingsUploader>(store, link, *hid, flags, window);
        uploader->startBlinkThread = [] {};
        services = std::make_unique<ProfileDriverServices>(store, *uploader);
        model.setFactoryProfile();
        model.workingSettings.K4 = 31; // Ctrl+C on device button 8
        model.workingSettings.K5 = 41; // the first macro on device button 6
        model.currentProfile = 1;
        const int macro = macros.addMacro(u"tap").index;
        ASSERT_TRUE(macros.insertEvent(macro, 0, 0x41, MacroEvent::kPress, window));
        ASSERT_TRUE(macros.insertEvent(macro, 1, 0x41, MacroEvent::kRelease, window));
        ASSERT_TRUE(discoverDevice(*hid, link));
        driver = std::make_unique<DriverThread>(*hid, link, flags, model, *services, macros, input,
                                                shell, window, clock);
        driver->start(DriverThread::Priority::Normal);
    }
    void TearDown() override
    {
        if (driver) {
            driver->requestStop();
            mouse->command("unplug"); // ends a read that is waiting
            driver->join();
        }
        KernelMouseTest::TearDown();
    }

    test::TempDir dir;
    SettingsModel model;
    ProfileStore store{model, dir / "config.ini"};
    DeviceLink link;
    RuntimeFlags flags;
    RecordingWindowPort window;
    std::unique_ptr<SettingsUploader> uploader;
    std::unique_ptr<ProfileDriverServices> services;
    MacroTable macros;
    RecordingInputSynth input;
    RecordingShell shell;
    SteadyClock clock;
    std::unique_ptr<DriverThread> driver;
};

TEST_F(KernelDriver, ButtonReportsFromTheNodePlayTheirFunctions)
{
    uploader->uploadSettings();
    EXPECT_FALSE(flags.driverEngaged);
    ASSERT_TRUE(mouse->command("click 8")); // the activation answer
    ASSERT_TRUE(eventually([&] { return flags.driverEngaged.load(); }));
    EXPECT_TRUE(input.events().empty());

    ASSERT_TRUE(mouse->command("click 8")); // K4: Ctrl+C
    ASSERT_TRUE(input.waitForEvents(4, 5s));
    auto events = input.events();
    EXPECT_EQ(events[0].virtualKey, 0x11);
    EXPECT_EQ(events[1].virtualKey, 0x43);

    ASSERT_TRUE(mouse->command("click 6")); // K5: the macro, A down and up
    ASSERT_TRUE(input.waitForEvents(6, 5s)) << input.events().size();
    events = input.events();
    EXPECT_EQ(events[4].virtualKey, 0x41);
    EXPECT_EQ(events[5].virtualKey, 0x41);

    // A short report still carries its event; a one-byte one carries none.
    ASSERT_TRUE(mouse->command("input 06"));
    ASSERT_TRUE(mouse->command("input 06 f8"));
    ASSERT_TRUE(input.waitForEvents(10, 5s));
    EXPECT_EQ(input.events().size(), 10u);
}

TEST_F(KernelDriver, UnplugWhileTheDriverWaitsInARead)
{
    // The driver is blocked in read(2) on the node (nothing queued); the mouse goes away.
    ASSERT_TRUE(eventually([&] { return mouse->waitingReads() == 1; }));
    ASSERT_TRUE(mouse->command("unplug"));
    EXPECT_EQ(mouse->waitingReads(), 0);
    // Later reads fail at once; the thread goes on (2 ms apart) and can still be stopped.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(mouse->waitingReads(), 0);
    const auto before = std::chrono::steady_clock::now();
    driver->requestStop();
    driver->join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_TRUE(input.events().empty());
}

TEST_F(KernelMouseTest, RemovalOfTheMouseReachesTheWindowThroughTheMonitor)
{
    DeviceLink link;
    link.connected = discoverDevice(*hid, link);
    ASSERT_TRUE(link.connected);
    std::vector<DeviceEventAction> actions;
    hid->setEventHandler(
        [&](const HidEvent& event) { actions.push_back(handleDeviceEvent(event, link, *hid)); });
    ASSERT_EQ(hid->eventFd(), monitor->fd());
    ASSERT_TRUE(mouse->command("unplug"));
    monitor->happen({HidEventKind::Removal, "/dev/hidraw0"}); // the other maker's keyboard
    monitor->happen({HidEventKind::Removal, "/dev/hidraw3"});
    hid->dispatchPendingEvents();
    EXPECT_EQ(actions, (std::vector{DeviceEventAction::None, DeviceEventAction::Removed}));
    // Writes to the unplugged node fail without effect.
    const std::array<std::uint8_t, 9> report{7, 0x20};
    EXPECT_FALSE(hid->sendFeatureReport(link.writeHandle, report));
    std::array<std::uint8_t, 9> buffer{};
    EXPECT_FALSE(hid->readInputReport(link.readHandle, buffer));
}

// A node listed in sysfs whose device has gone by the time it is opened.
TEST_F(KernelMouseTest, NodesThatVanishBetweenListingAndOpenGiveInvalidHandles)
{
    // The mouse is unplugged right after the listing: every open of its nodes fails (ENODEV).
    class UnplugAfterListing : public HidBackend
    {
    public:
        UnplugAfterListing(HidBackend& real, KernelMouse& mouse) : m_real(real), m_mouse(mouse) {}
        std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override
        {
            auto list = m_real.listInterfaces();
            m_mouse.command("unplug");
            return list;
        }
        HidHandle openReadOnly(const std::string& path) override
        {
            return m_real.openReadOnly(path);
        }
        HidHandle openWriteOnly(const std::string& path) override
        {
            return m_real.openWriteOnly(path);
        }
        HidHandle openInputCollection(const HidInterfaceInfo& collection) override
        {
            return m_real.openInputCollection(collection);
        }
        bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override
        {
            return m_real.sendFeatureReport(handle, report);
        }
        std::optional<std::size_t> readInputReport(HidHandle handle,
                                                   std::span<std::uint8_t> buffer) override
        {
            return m_real.readInputReport(handle, buffer);
        }
        void setEventHandler(std::function<void(const HidEvent&)>) override {}

    private:
        HidBackend& m_real;
        KernelMouse& m_mouse;
    } vanishing(*hid, *mouse);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(vanishing, link));
    EXPECT_EQ(link.readHandle.load(), kInvalidHidHandle);
    EXPECT_EQ(link.writeHandle.load(), kInvalidHidHandle);
}

TEST(KernelMouseNodes, ADeviceFileGoneBeforeTheScanLeavesItsCollectionUnopened)
{
    if (const std::string reason = KernelMouse::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    KernelMouse mouse({{0, "keyboard"}, {1, "pointing"}, {2, "input"}, {3, "feature", false}});
    ASSERT_EQ(mouse.error(), "");
    LinuxHidBackend hid(mouse.sysfsRoot(), nullptr);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(hid, link));
    EXPECT_GT(link.readHandle.load(), 0);
    EXPECT_EQ(link.writeHandle.load(), kInvalidHidHandle);
}

// Without a descriptor in sysfs the adapter asks the node; a node that lies about the size of its
// descriptor must neither crash the listing nor be taken for the feature collection it is not.
struct LyingCase {
    int claimedSize;
    bool featureCollectionFound;
};

class LyingDescriptor : public ::testing::TestWithParam<LyingCase>
{
};

TEST_P(LyingDescriptor, IsReadNoFurtherThanTheNodeAnswers)
{
    if (const std::string reason = KernelMouse::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    KernelMouse mouse(
        {{0, "keyboard"}, {1, "pointing"}, {2, "input"}, {3, "feature", true, false}});
    ASSERT_EQ(mouse.error(), "");
    if (GetParam().claimedSize != -1) {
        ASSERT_TRUE(
            mouse.command("descriptor-size feature " + std::to_string(GetParam().claimedSize)));
    }
    LinuxHidBackend hid(mouse.sysfsRoot(), nullptr);
    const auto interfaces = hid.listInterfaces();
    ASSERT_EQ(interfaces.size(), 4u);
    ASSERT_TRUE(interfaces[3]);
    EXPECT_EQ(interfaces[3]->path, "/dev/hidraw3");
    EXPECT_EQ(interfaces[3]->vendorId, 0x18F8);
    EXPECT_EQ(interfaces[3]->usagePage == 0xFF01 && interfaces[3]->featureReportLength == 9,
              GetParam().featureCollectionFound);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(hid, link));
    EXPECT_EQ(link.writeHandle.load() > 0, GetParam().featureCollectionFound);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LyingDescriptor,
                         ::testing::Values(LyingCase{-1, true},    // the truth
                                           LyingCase{200, true},   // more than it has
                                           LyingCase{4096, true},  // the largest there is
                                           LyingCase{4097, false}, // more than hidraw serves
                                           LyingCase{100000, false}, LyingCase{0, false},
                                           LyingCase{-5, false}));

// virevurctl, started from here, sees the same /dev and /sys.
TEST_F(KernelMouseTest, VirevurctlAppliesAndTheDoctorFindsTheNodes)
{
    test::TempDir dir;
    const auto config = dir / "config.ini";
    test::writeBytes(config,
                     "[Init]\r\nCurConfig=2\r\n[Config2]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=31\r\n"
                     "K5=18\r\nK6=5\r\nK7=4\r\nDPI_LEVEL=1\r\nWHEEL_STATUS=1\r\n"
                     "DPI_SET1=1\r\nDPI_SET_EN1=1\r\nDPI_SET2=0\r\nDPI_SET_EN2=1\r\n"
                     "DPI_SET3=4\r\nDPI_SET_EN3=1\r\nDPI_SET4=0\r\nDPI_SET_EN4=1\r\n"
                     "LED_STATUS=2\r\n");
    const auto applied =
        test::runCommand(std::string(VIREVURCTL_PATH) + " apply " + test::shellQuoted(config));
    EXPECT_EQ(applied.status, 0) << applied.output;
    const auto reports = mouse->featureReports();
    ASSERT_EQ(reports.size(), 9u) << applied.output;
    EXPECT_EQ(reports[3], (Bytes{7, 0x10, 8, 0x1F, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[7], (Bytes{7, 0x11, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[8], (Bytes{7, 0x09, 1, 0x82, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mouse->opens(),
              (std::vector<std::string>{"open input rdonly", "open feature wronly"}));

    const auto doctor = test::runCommand("env -u VIREVUR_SYSTEM_ROOT " +
                                         std::string(VIREVURCTL_PATH) + " doctor --json");
    EXPECT_NE(doctor.output.find(R"("id": "mouse", "title": "mouse attached", "status": "pass")"),
              std::string::npos)
        << doctor.output;
    EXPECT_NE(doctor.output.find(R"("id": "hidraw", "title": "hidraw nodes", "status": "pass")"),
              std::string::npos)
        << doctor.output;
    EXPECT_NE(doctor.output.find("/dev/hidraw1, /dev/hidraw2, /dev/hidraw3"), std::string::npos)
        << doctor.output;

    // Unplugged, apply says why and fails.
    ASSERT_TRUE(mouse->command("unplug"));
    const auto unplugged =
        test::runCommand(std::string(VIREVURCTL_PATH) + " apply " + test::shellQuoted(config));
    EXPECT_EQ(unplugged.status, 1) << unplugged.output;
}

} // namespace
} // namespace virevur
