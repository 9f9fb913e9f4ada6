#include "platform/linux/LinuxHid.h"

#include <gtest/gtest.h>
#include <libudev.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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

// A sysfs tree as the kernel lays it out, with the traps a reader of sysfs can fall into.
class HidrawSysfsTree : public TempDir
{
protected:
    void write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void link(const std::filesystem::path& at, const std::filesystem::path& target)
    {
        std::filesystem::create_directories(at.parent_path());
        std::filesystem::create_symlink(std::filesystem::relative(target, at.parent_path()), at);
    }
    // A hid device with one hidraw node below it.
    std::filesystem::path hidDevice(const std::filesystem::path& hid, const std::string& hidId,
                                    const std::string& descriptor, const std::string& node)
    {
        const auto sys = m_dir / "sys";
        write(hid / "uevent", "DRIVER=hid-generic\nHID_ID=" + hidId + "\nHID_NAME=x\n");
        write(hid / "report_descriptor", descriptor);
        link(hid / "subsystem", sys / "bus/hid");
        const auto hidraw = hid / "hidraw" / node;
        write(hidraw / "uevent", "MAJOR=242\nMINOR=0\nDEVNAME=" + node + "\n");
        link(hidraw / "subsystem", sys / "class/hidraw");
        link(hidraw / "device", hid);
        link(sys / "class/hidraw" / node, hidraw);
        return hidraw;
    }
};

TEST_F(HidrawSysfsTree, ReadsNodesTheWayUdevDoes)
{
    const auto sys = m_dir / "sys";
    std::filesystem::create_directories(sys / "bus/hid");
    std::filesystem::create_directories(sys / "bus/usb");
    const auto usb = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1";
    write(usb / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\n");
    link(usb / "subsystem", sys / "bus/usb");
    hidDevice(usb / "0003:18F8:0F99.0003", "0003:000018F8:00000F99", std::string("\x06\x00\xFF", 3),
              "hidraw2");
    // Bluetooth through uhid: another place in the tree, the same reading.
    hidDevice(sys / "devices/virtual/misc/uhid/0005:046D:B01A.0004", "0005:0000046D:0000B01A",
              "\x05\x01", "hidraw10");
    // A node whose "device" link points at another hid device: the parent is the folder above.
    const auto misleading =
        hidDevice(usb / "0003:18F8:0F99.0005", "0003:000018F8:00000F99", "\x01", "hidraw5");
    std::filesystem::remove(misleading / "device");
    link(misleading / "device", sys / "devices/virtual/misc/uhid/0005:046D:B01A.0004");
    // Left out: no DEVNAME, no hid parent, an unreadable HID_ID.
    const auto unnamed =
        hidDevice(usb / "0003:1111:2222.0006", "0003:00001111:00002222", "", "hidraw6");
    write(unnamed / "uevent", "MAJOR=242\nMINOR=6\n");
    const auto orphan = sys / "devices/virtual/hidraw/hidraw7";
    write(orphan / "uevent", "DEVNAME=hidraw7\n");
    link(sys / "class/hidraw/hidraw7", orphan);
    hidDevice(usb / "0003:3333:4444.0008", "0003:3333", "", "hidraw8");

    const auto nodes = readHidrawNodes(sys);
    ASSERT_EQ(nodes.size(), 3u);
    // In device path order, as udev's enumeration gives them.
    EXPECT_EQ(nodes[0].devnode, "/dev/hidraw2");
    EXPECT_EQ(nodes[0].id.vendorId, 0x18F8);
    EXPECT_EQ(nodes[0].id.bus, 3u);
    EXPECT_EQ(nodes[0].descriptor, (std::vector<std::uint8_t>{0x06, 0x00, 0xFF}));
    EXPECT_EQ(nodes[1].devnode, "/dev/hidraw5");
    EXPECT_EQ(nodes[1].id.vendorId, 0x18F8);
    EXPECT_EQ(nodes[1].descriptor, (std::vector<std::uint8_t>{0x01}));
    EXPECT_EQ(nodes[2].devnode, "/dev/hidraw10");
    EXPECT_EQ(nodes[2].id.bus, 5u);
    EXPECT_EQ(nodes[2].id.vendorId, 0x046D);

    // The adapter lists the nodes by number, one interface per collection.
    LinuxHidBackend hid(sys, nullptr);
    EXPECT_EQ(hid.eventFd(), -1);
    const auto interfaces = hid.listInterfaces();
    ASSERT_EQ(interfaces.size(), 3u);
    EXPECT_EQ(interfaces[0]->path, "/dev/hidraw2");
    EXPECT_EQ(interfaces[1]->path, "/dev/hidraw5");
    EXPECT_EQ(interfaces[2]->path, "/dev/hidraw10");
    EXPECT_TRUE(readHidrawNodes(m_dir / "missing").empty());
}

// On the machine itself the reader must see what libudev sees.
TEST(HidrawSysfs, GivesWhatLibudevGivesOnThisMachine)
{
    struct Seen {
        std::string devnode, syspath, hidId;
        std::vector<std::uint8_t> descriptor;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> fromUdev;
    udev* context = udev_new();
    ASSERT_NE(context, nullptr);
    udev_enumerate* enumerate = udev_enumerate_new(context);
    ASSERT_GE(udev_enumerate_add_match_subsystem(enumerate, "hidraw"), 0);
    ASSERT_GE(udev_enumerate_scan_devices(enumerate), 0);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        udev_device* device =
            udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        const char* devnode = udev_device_get_devnode(device);
        const char* hidId = parent ? udev_device_get_property_value(parent, "HID_ID") : nullptr;
        if (devnode && hidId && parseHidId(hidId)) {
            std::ifstream in(std::string(udev_device_get_syspath(parent)) + "/report_descriptor",
                             std::ios::binary);
            fromUdev.push_back({devnode,
                                udev_device_get_syspath(device),
                                hidId,
                                {std::istreambuf_iterator<char>(in), {}}});
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);

    std::vector<Seen> fromSysfs;
    for (const HidrawNode& node : readHidrawNodes("/sys")) {
        char hidId[32];
        std::snprintf(hidId, sizeof hidId, "%04X:%08X:%08X", node.id.bus, node.id.vendorId,
                      node.id.productId);
        fromSysfs.push_back({node.devnode, node.syspath.string(), hidId, node.descriptor});
    }
    for (Seen& seen : fromUdev) {
        // HID_ID as the kernel writes it, compared by value.
        const auto id = parseHidId(seen.hidId);
        char text[32];
        std::snprintf(text, sizeof text, "%04X:%08X:%08X", id->bus, id->vendorId, id->productId);
        seen.hidId = text;
    }
    EXPECT_EQ(fromSysfs, fromUdev);
    if (fromUdev.empty())
        std::cout << "[ NOTE     ] no hidraw node on this machine: both lists are empty\n";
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
