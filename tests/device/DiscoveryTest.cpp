#include "device/DeviceLink.h"
#include "platform/fake/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace virevur
{
namespace
{

HidInterfaceInfo otherDevice(std::string path, std::uint16_t vendor = 0x046D,
                             std::uint16_t product = 0xC077)
{
    HidInterfaceInfo info;
    info.path = std::move(path);
    info.vendorId = vendor;
    info.productId = product;
    info.usagePage = 0xFF00; // same usage as the mouse: only vendor and product decide
    info.usage = 1;
    info.inputReportLength = 33;
    info.featureReportLength = 33;
    return info;
}

// A machine with a keyboard, a gap, and a headset after the mouse.
SimulatedMouseOptions baseline()
{
    SimulatedMouseOptions options;
    options.before = {otherDevice("/dev/hidraw0"), std::nullopt};
    options.after = {otherDevice("/dev/hidraw9", 0x1234, 0x5678)};
    return options;
}

TEST(Discovery, OpensBothVendorCollectionsAndStopsThere)
{
    SimulatedMouse mouse(baseline());
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(mouse, link));
    EXPECT_GT(link.readHandle.load(), 0);
    EXPECT_GT(link.writeHandle.load(), 0);
    EXPECT_EQ(link.inputReportLength.load(), 9);
    EXPECT_EQ(link.featureReportLength.load(), 9);
    EXPECT_EQ(link.devicePath, mouse.options().path);
    // Only the mouse's two vendor collections were opened; nothing after them was looked at.
    EXPECT_EQ(mouse.openLog(), (std::vector<std::string>{"read " + mouse.options().path,
                                                         "write " + mouse.options().path}));
}

TEST(Discovery, StopsAsSoonAsBothAreAssignedEvenBeforeOtherMouseCollections)
{
    auto options = baseline();
    options.collections = {SimulatedCollection::feature, SimulatedCollection::input,
                           SimulatedCollection::pointing};
    // Were the scan to go on past the input collection, the foreign device after the mouse
    // would leave the match flag cleared.
    SimulatedMouse mouse(options);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(mouse, link));
    EXPECT_EQ(mouse.openLog().size(), 2u);
}

TEST(Discovery, FailedOpenCountsAsAssigned)
{
    auto options = baseline();
    options.failOpenWrite = true;
    SimulatedMouse mouse(options);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(mouse, link));
    EXPECT_EQ(link.writeHandle.load(), kInvalidHidHandle);
    EXPECT_GT(link.readHandle.load(), 0);
}

TEST(Discovery, MouseAbsentTriesAllIndicesAndFails)
{
    auto options = baseline();
    options.after.clear();
    for (int i = 0; i < 150; ++i)
        options.after.push_back(otherDevice("/dev/hidraw" + std::to_string(i)));
    SimulatedMouse mouse(options);
    mouse.unplug();
    DeviceLink link;
    EXPECT_FALSE(discoverDevice(mouse, link));
    EXPECT_EQ(link.readHandle.load(), 0);
    EXPECT_EQ(link.writeHandle.load(), 0);
    EXPECT_TRUE(link.devicePath.empty());
    EXPECT_TRUE(mouse.openLog().empty());
}

TEST(Discovery, OnlyTheFirstHundredIndicesAreScanned)
{
    SimulatedMouseOptions options;
    options.before.assign(100, std::nullopt); // the mouse starts at index 100
    SimulatedMouse mouse(options);
    DeviceLink link;
    EXPECT_FALSE(discoverDevice(mouse, link));
    EXPECT_TRUE(mouse.openLog().empty());

    options.before.assign(97, std::nullopt); // pointing 97, input 98, feature 99
    SimulatedMouse reachable(options);
    DeviceLink found;
    EXPECT_TRUE(discoverDevice(reachable, found));
    EXPECT_GT(found.writeHandle.load(), 0);
}

TEST(Discovery, GapsBetweenInterfacesDoNotEndTheScan)
{
    auto options = baseline();
    options.before = {std::nullopt, std::nullopt, otherDevice("/dev/hidraw2"), std::nullopt};
    SimulatedMouse mouse(options);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(mouse, link));
    EXPECT_GT(link.readHandle.load(), 0);
}

TEST(Discovery, OnlyOneVendorCollectionScansToTheEnd)
{
    auto options = baseline();
    options.collections = {SimulatedCollection::pointing, SimulatedCollection::input};
    SimulatedMouse mouse(options);
    DeviceLink link;
    // The last interface read is the foreign headset: the match flag ends cleared.
    EXPECT_FALSE(discoverDevice(mouse, link));
    EXPECT_GT(link.readHandle.load(), 0);
    EXPECT_EQ(link.writeHandle.load(), 0);
    EXPECT_EQ(link.devicePath, options.path);

    // With the mouse last (a gap after it does not clear the flag), the flag stays set.
    options.after = {std::nullopt};
    SimulatedMouse last(options);
    DeviceLink lastLink;
    EXPECT_TRUE(discoverDevice(last, lastLink));
    EXPECT_EQ(lastLink.writeHandle.load(), 0);
}

TEST(Discovery, DevicePathIsTheLastMatchingInterface)
{
    auto options = baseline();
    options.collections = {SimulatedCollection::input, SimulatedCollection::pointing};
    // A second interface of the same vendor and product with its own path, listed last.
    options.after = {otherDevice("/dev/hidraw7", kMouseVendorId, kMouseProductId)};
    options.after[0]->usagePage = 0x0C;
    SimulatedMouse mouse(options);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(mouse, link));
    EXPECT_EQ(link.devicePath, "/dev/hidraw7");
}

// Hot-plug rules.
struct EventCase {
    const char* name;
    HidEventKind kind;
    std::string path;
    std::string devicePath;
    bool connected;
    DeviceEventAction expected;
    bool connectedAfter;
};

class DeviceEvents : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(DeviceEvents, FollowTheRules)
{
    const EventCase& c = GetParam();
    SimulatedMouse mouse; // present, path /dev/hidraw-simulated-mouse
    DeviceLink link;
    link.devicePath = c.devicePath;
    link.connected = c.connected;
    EXPECT_EQ(handleDeviceEvent({c.kind, c.path}, link, mouse), c.expected);
    EXPECT_EQ(link.connected, c.connectedAfter);
    const bool scanned = !mouse.openLog().empty();
    EXPECT_EQ(scanned, c.expected == DeviceEventAction::Rescanned);
}

const std::string kPath = "/dev/hidraw-simulated-mouse";

INSTANTIATE_TEST_SUITE_P(
    Rules, DeviceEvents,
    ::testing::Values(
        EventCase{"ArrivalWhileAbsentRescans", HidEventKind::Arrival, kPath, kPath, false,
                  DeviceEventAction::Rescanned, true},
        EventCase{"ArrivalComparesWithoutCase", HidEventKind::Arrival,
                  "/DEV/HIDRAW-Simulated-Mouse", kPath, false, DeviceEventAction::Rescanned, true},
        EventCase{"ArrivalWhileConnectedDoesNothing", HidEventKind::Arrival, kPath, kPath, true,
                  DeviceEventAction::None, true},
        EventCase{"ArrivalOfOtherDevice", HidEventKind::Arrival, "/dev/hidraw0", kPath, false,
                  DeviceEventAction::None, false},
        EventCase{"EmptyDevicePathNeverMatches", HidEventKind::Arrival, "", "", false,
                  DeviceEventAction::None, false},
        EventCase{"RemovalOfTheMouse", HidEventKind::Removal, kPath, kPath, true,
                  DeviceEventAction::Removed, false},
        EventCase{"RemovalComparesWithoutCase", HidEventKind::Removal,
                  "/Dev/HidRaw-Simulated-Mouse", kPath, true, DeviceEventAction::Removed, false},
        EventCase{"RemovalOfOtherDevice", HidEventKind::Removal, "/dev/hidraw0", kPath, true,
                  DeviceEventAction::None, true},
        EventCase{"RemovalWithEmptyPath", HidEventKind::Removal, "", "", true,
                  DeviceEventAction::None, true},
        EventCase{"PrefixIsNotTheSamePath", HidEventKind::Removal, "/dev/hidraw-simulated", kPath,
                  true, DeviceEventAction::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceEvents, RepeatedArrivalRescansOnce)
{
    SimulatedMouse mouse;
    DeviceLink link;
    link.devicePath = mouse.options().path;
    EXPECT_EQ(handleDeviceEvent({HidEventKind::Arrival, link.devicePath}, link, mouse),
              DeviceEventAction::Rescanned);
    EXPECT_EQ(handleDeviceEvent({HidEventKind::Arrival, link.devicePath}, link, mouse),
              DeviceEventAction::None);
    EXPECT_EQ(mouse.openLog().size(), 2u);
}

} // namespace
} // namespace virevur

namespace virevur
{
namespace
{

// The window's wiring: the backend's events go through the rules.
TEST(DeviceEvents, UnplugOfTheDiscoveredMouseEndsTheLink)
{
    SimulatedMouse mouse(baseline());
    DeviceLink link;
    link.connected = discoverDevice(mouse, link);
    std::vector<DeviceEventAction> actions;
    mouse.setEventHandler(
        [&](const HidEvent& event) { actions.push_back(handleDeviceEvent(event, link, mouse)); });
    mouse.unplug();
    EXPECT_EQ(actions, std::vector<DeviceEventAction>{DeviceEventAction::Removed});
    EXPECT_FALSE(link.connected);
}

} // namespace
} // namespace virevur
