#include "platform/linux/LinuxHid.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace virevur
{
namespace
{

TEST(LinuxHid, ParsesHidId)
{
    const auto id = parseHidId("0003:000018F8:00000F99");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->bus, 3u);
    EXPECT_EQ(id->vendorId, 0x18F8);
    EXPECT_EQ(id->productId, 0x0F99);
    for (const char* bad : {"", "0003:000018F8", "0003:000018F8:00000F99:1", "0003:1FFFF:0001",
                            "xyz:1:2", "0003::0F99", "0003:18F8:0F99 "})
        EXPECT_FALSE(parseHidId(bad)) << bad;
}

TEST(LinuxHid, EveryTopLevelCollectionOfANodeIsAnInterface)
{
    constexpr std::uint8_t descriptor[] = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, // Usage Page 0xFF00, Usage 1, Collection
        0x85, 0x06, 0x75, 0x08, 0x95, 0x08,       //   Report ID 6, 8 x 8 bits
        0x81, 0x02, 0xC0,                         //   Input, End Collection
        0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, // Usage Page 0xFF01, Usage 1, Collection
        0x85, 0x07, 0xB1, 0x02, 0xC0,             //   Report ID 7, Feature, End Collection
    };
    const auto interfaces = interfacesOfNode("/dev/hidraw4", HidId{3, 0x18F8, 0x0F99}, descriptor);
    ASSERT_EQ(interfaces.size(), 2u);
    for (const auto& info : interfaces) {
        EXPECT_EQ(info.path, "/dev/hidraw4");
        EXPECT_EQ(info.vendorId, 0x18F8);
        EXPECT_EQ(info.productId, 0x0F99);
    }
    EXPECT_EQ(interfaces[0].usagePage, 0xFF00);
    EXPECT_EQ(interfaces[0].inputReportLength, 9);
    EXPECT_EQ(interfaces[0].inputReportIds, std::vector<std::uint8_t>{6});
    EXPECT_EQ(interfaces[1].usagePage, 0xFF01);
    EXPECT_EQ(interfaces[1].featureReportLength, 9);

    const auto unreadable = interfacesOfNode("/dev/hidraw5", HidId{3, 1, 2}, {});
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].vendorId, 1);
    EXPECT_EQ(unreadable[0].usagePage, 0);
}

TEST(LinuxHid, ListingAndEventsWorkWithoutDevices)
{
    LinuxHidBackend hid;
    for (const auto& info : hid.listInterfaces())
        ASSERT_TRUE(info && info->path.starts_with("/dev/"));
    int calls = 0;
    hid.setEventHandler([&](const HidEvent&) { ++calls; });
    hid.dispatchPendingEvents(); // nothing pending: returns at once
    EXPECT_EQ(calls, 0);
}

class TempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "virevur-hid-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

using LinuxHidFiles = TempDir;

TEST_F(LinuxHidFiles, FailuresGiveInvalidHandlesAndFalse)
{
    LinuxHidBackend hid;
    EXPECT_EQ(hid.openReadOnly((m_dir / "missing").string()), kInvalidHidHandle);
    const std::array<std::uint8_t, 4> report{7, 0x20, 0, 0};
    std::array<std::uint8_t, 16> buffer{};
    for (HidHandle h : {HidHandle{0}, kInvalidHidHandle, HidHandle{12345}}) {
        EXPECT_FALSE(hid.sendFeatureReport(h, report));
        EXPECT_FALSE(hid.readInputReport(h, buffer));
    }
    // A node that is not a hidraw device refuses the feature ioctl.
    const auto file = (m_dir / "plain").string();
    {
        std::ofstream(file) << "x";
    }
    const HidHandle write = hid.openWriteOnly(file);
    ASSERT_GT(write, 0);
    EXPECT_FALSE(hid.sendFeatureReport(write, report));
    // Read-only and write-only opens: a write-only handle cannot read.
    std::array<std::uint8_t, 1> one{};
    EXPECT_FALSE(hid.readInputReport(write, one));
    const HidHandle read = hid.openReadOnly(file);
    ASSERT_GT(read, 0);
    EXPECT_NE(read, write);
    EXPECT_EQ(hid.readInputReport(read, one), 1u);
}

// The pointing and vendor collections of one node share its reads; the input collection opened
// on its own must not take a movement report for a button press.
TEST_F(LinuxHidFiles, InputCollectionSkipsTheReportsOfOtherCollections)
{
    const auto fifo = (m_dir / "hidraw").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int device = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(device, 0);
    const std::uint8_t reports[] = {
        1, 0xF8, 0x02, // report 1 (pointing): X = -8, looks like a press of button 8
        6, 0xF3, 0x00, // report 6 (vendor input): button 3
    };
    ASSERT_EQ(::write(device, reports, sizeof reports), 6);

    LinuxHidBackend hid;
    HidInterfaceInfo input;
    input.path = fifo;
    input.inputReportIds = {6};
    const HidHandle read = hid.openInputCollection(input);
    ASSERT_GT(read, 0);
    std::array<std::uint8_t, 3> report{};
    EXPECT_EQ(hid.readInputReport(read, report), 3u);
    EXPECT_EQ(report, (std::array<std::uint8_t, 3>{6, 0xF3, 0}));
    ::close(device);
}

using LinuxHidThreads = TempDir;

// A FIFO stands in for a node: reports are read as written, and a device that vanishes while a
// reader is blocked makes the read fail instead of hanging or crashing.
TEST_F(LinuxHidThreads, BlockingReadGetsReportsAndFailsWhenTheNodeGoes)
{
    const auto fifo = (m_dir / "hidraw").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened read-write first so that neither open below waits for the other end.
    const int device = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(device, 0);
    LinuxHidBackend hid;
    const HidHandle read = hid.openReadOnly(fifo);
    ASSERT_GT(read, 0);

    std::optional<std::size_t> first, second;
    std::atomic<bool> firstDone{false};
    std::array<std::uint8_t, 3> report{};
    std::thread reader([&] {
        first = hid.readInputReport(read, report);
        firstDone = true;
        second = hid.readInputReport(read, report); // blocks until the node goes
    });
    const std::uint8_t press[] = {6, 0xF8, 0};
    ASSERT_EQ(::write(device, press, sizeof press), 3);
    while (!firstDone)
        std::this_thread::yield();
    ::close(device);
    reader.join();
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(report[1], 0xF8);
    EXPECT_FALSE(second);
}

} // namespace
} // namespace virevur
