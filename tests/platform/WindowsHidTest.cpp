// The Windows HID adapter against a stand-in for SetupAPI and hid.dll: the mouse's collections
// found by the device link, feature reports, input reports, removal.
#include "platform/windows/WindowsHid.h"
#include "device/DeviceLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace virevur
{
namespace
{

// What the system would hold: interfaces by path, each with its attributes and capabilities,
// and what went to and comes from the opened ones.
struct StandIn {
    struct Interface {
        std::wstring path;
        HidSystem::Attributes attributes;
        HidSystem::Caps caps;
        bool opensForWriting = true;
        bool opens = true;
    };
    std::vector<Interface> interfaces;
    std::vector<std::vector<std::uint8_t>> featureReports;
    std::deque<std::vector<std::uint8_t>> inputReports;
    bool removed = false;
    int openHandles = 0;
    // The registered notification callback; empty once unregistered.
    HidSystem::InterfaceChange onChange;

    void plug(bool arrived, const std::wstring& path)
    {
        if (onChange)
            onChange(arrived, path);
    }
};

class StandInWatch final : public HidSystem::InterfaceWatch
{
public:
    explicit StandInWatch(StandIn& state) : m_state(state) {}
    ~StandInWatch() override { m_state.onChange = nullptr; }

private:
    StandIn& m_state;
};

class StandInSystem final : public HidSystem
{
public:
    explicit StandInSystem(StandIn& state) : m_state(state) {}

    std::vector<std::wstring> interfacePaths() override
    {
        std::vector<std::wstring> paths;
        for (const auto& entry : m_state.interfaces)
            paths.push_back(entry.path);
        return paths;
    }
    Handle open(const std::wstring& path, Access access) override
    {
        for (std::size_t i = 0; i < m_state.interfaces.size(); ++i) {
            if (m_state.interfaces[i].path != path || !m_state.interfaces[i].opens)
                continue;
            if (access == Access::Write && !m_state.interfaces[i].opensForWriting)
                return kNoHandle;
            ++m_state.openHandles;
            return static_cast<Handle>(100 + i);
        }
        return kNoHandle;
    }
    void close(Handle) override { --m_state.openHandles; }
    std::optional<Attributes> attributes(Handle handle) override
    {
        return m_state.interfaces[static_cast<std::size_t>(handle - 100)].attributes;
    }
    std::optional<Caps> caps(Handle handle) override
    {
        return m_state.interfaces[static_cast<std::size_t>(handle - 100)].caps;
    }
    bool setFeature(Handle, std::span<const std::uint8_t> report) override
    {
        if (m_state.removed)
            return false;
        m_state.featureReports.emplace_back(report.begin(), report.end());
        return true;
    }
    ReadResult read(Handle, std::span<std::uint8_t> buffer, std::size_t& length) override
    {
        if (m_state.removed || m_state.inputReports.empty())
            return ReadResult::Removed;
        const std::vector<std::uint8_t> report = m_state.inputReports.front();
        m_state.inputReports.pop_front();
        length = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), length, buffer.begin());
        return ReadResult::Report;
    }

    std::unique_ptr<InterfaceWatch> watchInterfaces(InterfaceChange onChange) override
    {
        m_state.onChange = std::move(onChange);
        return std::make_unique<StandInWatch>(m_state);
    }

private:
    StandIn& m_state;
};

constexpr HidSystem::Attributes kMouse{0x18F8, 0x0F99};
constexpr HidSystem::Attributes kOtherKeyboard{0x046D, 0xC31C};

class WindowsHidTest : public ::testing::Test
{
protected:
    WindowsHidTest()
    {
        // As Windows lists a mouse of this kind: one interface per collection, the pointer
        // first, another maker's keyboard among them; paths in any case.
        state.interfaces = {
            {L"\\\\?\\HID#VID_046D&PID_C31C#7&1#{4d1e55b2}", kOtherKeyboard, {0x01, 0x06, 9, 0}},
            {L"\\\\?\\HID#VID_18F8&PID_0F99&MI_00#8&1&0000#{4d1e55b2}", kMouse, {0x01, 0x02, 5, 0}},
            {L"\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col01#8&2&0000#{4d1e55b2}",
             kMouse,
             {0xFF00, 0x01, 8, 0}},
            {L"\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col02#8&2&0001#{4d1e55b2}",
             kMouse,
             {0xFF01, 0x01, 0, 8}},
        };
    }

    StandIn state;
    WindowsHidBackend hid{std::make_unique<StandInSystem>(state)};
};

TEST_F(WindowsHidTest, ListsEveryCollectionWithItsIdsUsagesAndReportLengths)
{
    const auto interfaces = hid.listInterfaces();
    ASSERT_EQ(interfaces.size(), 4u);
    ASSERT_TRUE(interfaces[3]);
    EXPECT_EQ(interfaces[3]->path, "\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col02#8&2&0001#{4d1e55b2}");
    EXPECT_EQ(interfaces[3]->vendorId, 0x18F8);
    EXPECT_EQ(interfaces[3]->productId, 0x0F99);
    EXPECT_EQ(interfaces[3]->usagePage, 0xFF01);
    EXPECT_EQ(interfaces[3]->featureReportLength, 8);
    EXPECT_EQ(interfaces[0]->vendorId, 0x046D);
    EXPECT_EQ(state.openHandles, 0) << "the listing closes what it opened";
}

// An interface removed between the listing and the question (or one that refuses it) leaves
// its index empty; the scan goes on.
TEST_F(WindowsHidTest, AnInterfaceThatCannotBeAskedLeavesItsIndexEmpty)
{
    state.interfaces[0].opens = false;
    const auto interfaces = hid.listInterfaces();
    ASSERT_EQ(interfaces.size(), 4u);
    EXPECT_FALSE(interfaces[0]);
    EXPECT_TRUE(interfaces[3]);
    DeviceLink link;
    EXPECT_TRUE(discoverDevice(hid, link));
}

TEST_F(WindowsHidTest, TheDeviceLinkFindsTheMouseAndItsTwoVendorCollections)
{
    DeviceLink link;
    ASSERT_TRUE(discoverDevice(hid, link));
    EXPECT_GT(link.readHandle, 0);
    EXPECT_GT(link.writeHandle, 0);
    EXPECT_EQ(link.inputReportLength, 8);
    EXPECT_EQ(link.featureReportLength, 8);

    const std::vector<std::uint8_t> report = {0x07, 0x10, 0x08, 0x1F, 0, 0, 0, 0};
    ASSERT_TRUE(hid.sendFeatureReport(link.writeHandle, report));
    ASSERT_EQ(state.featureReports.size(), 1u);
    EXPECT_EQ(state.featureReports[0], report);

    state.inputReports.push_back({0x06, 0xF8, 0, 0, 0, 0, 0, 0});
    std::vector<std::uint8_t> buffer(link.inputReportLength);
    const auto got = hid.readInputReport(link.readHandle, buffer);
    ASSERT_EQ(got, std::optional<std::size_t>(8));
    EXPECT_EQ(buffer[1], 0xF8);
}

TEST_F(WindowsHidTest, AMouseThatCannotBeWrittenGivesAnInvalidHandle)
{
    state.interfaces[3].opensForWriting = false;
    DeviceLink link;
    ASSERT_TRUE(discoverDevice(hid, link));
    EXPECT_EQ(link.writeHandle, kInvalidHidHandle);
    EXPECT_FALSE(hid.sendFeatureReport(link.writeHandle, std::vector<std::uint8_t>{7, 0x20}));
}

TEST_F(WindowsHidTest, ReadsAndReportsFailOnceTheMouseIsRemoved)
{
    DeviceLink link;
    ASSERT_TRUE(discoverDevice(hid, link));
    state.removed = true;
    std::vector<std::uint8_t> buffer(8);
    EXPECT_FALSE(hid.readInputReport(link.readHandle, buffer));
    EXPECT_FALSE(hid.sendFeatureReport(link.writeHandle, std::vector<std::uint8_t>{7, 0x20}));
}

TEST_F(WindowsHidTest, HandlesAreClosedWithTheBackendAndUnknownOnesRefused)
{
    {
        WindowsHidBackend backend(std::make_unique<StandInSystem>(state));
        DeviceLink link;
        ASSERT_TRUE(discoverDevice(backend, link));
        EXPECT_EQ(state.openHandles, 2);
        std::vector<std::uint8_t> buffer(8);
        EXPECT_FALSE(backend.readInputReport(12345, buffer));
        backend.close(link.readHandle);
        EXPECT_EQ(state.openHandles, 1);
        EXPECT_FALSE(backend.readInputReport(link.readHandle, buffer));
    }
    EXPECT_EQ(state.openHandles, 0);
}

const std::wstring kMousePointer = L"\\\\?\\HID#VID_18F8&PID_0F99&MI_00#8&1&0000#{4d1e55b2}";
const std::wstring kMouseVendor = L"\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col02#8&2&0001#{4d1e55b2}";

// Hot-plug: the system's thread queues the event and wakes the window thread, which then hands
// it to the handler.
TEST_F(WindowsHidTest, AnArrivingMouseReachesTheHandlerWhenTheWindowThreadDispatches)
{
    std::vector<HidEvent> seen;
    int wakes = 0;
    hid.setEventHandler([&](const HidEvent& event) { seen.push_back(event); });
    hid.setEventWaker([&] { ++wakes; });

    state.plug(true, kMouseVendor);
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(seen.empty()) << "the handler runs on the dispatching thread only";

    hid.dispatchPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, HidEventKind::Arrival);
    EXPECT_EQ(seen[0].path, "\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col02#8&2&0001#{4d1e55b2}");

    hid.dispatchPendingEvents();
    EXPECT_EQ(seen.size(), 1u) << "each event is delivered once";
}

TEST_F(WindowsHidTest, RemovalsAndArrivalsKeepTheOrderTheSystemGaveThem)
{
    std::vector<HidEvent> seen;
    hid.setEventHandler([&](const HidEvent& event) { seen.push_back(event); });
    state.plug(false, kMousePointer);
    state.plug(false, kMouseVendor);
    state.plug(true, kMousePointer);
    hid.dispatchPendingEvents();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, HidEventKind::Removal);
    EXPECT_EQ(seen[1].kind, HidEventKind::Removal);
    EXPECT_NE(seen[0].path, seen[1].path);
    EXPECT_EQ(seen[2].kind, HidEventKind::Arrival);
}

// Which symbolic links count as the mouse: its vendor and product, in any case; everything else
// (another maker, another product of ours, links without USB ids, ids cut short) is ignored.
struct LinkCase {
    const char* name;
    const wchar_t* link;
    bool ours;
};

class WindowsHidLinkTest : public WindowsHidTest, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(WindowsHidLinkTest, OnlyTheMouseIsReported)
{
    int calls = 0;
    int wakes = 0;
    hid.setEventHandler([&](const HidEvent&) { ++calls; });
    hid.setEventWaker([&] { ++wakes; });
    state.plug(true, GetParam().link);
    state.plug(false, GetParam().link);
    hid.dispatchPendingEvents();
    EXPECT_EQ(calls, GetParam().ours ? 2 : 0);
    EXPECT_EQ(wakes, GetParam().ours ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, WindowsHidLinkTest,
    ::testing::Values(
        LinkCase{"OurVendorCollection",
                 L"\\\\?\\HID#VID_18F8&PID_0F99&MI_01&Col01#8&2&0000#{4d1e55b2}", true},
        LinkCase{"OurPointerInLowerCase", L"\\\\?\\hid#vid_18f8&pid_0f99&mi_00#8&1&0000#{4d1e55b2}",
                 true},
        LinkCase{"AnotherMaker", L"\\\\?\\HID#VID_046D&PID_C31C#7&1#{4d1e55b2}", false},
        LinkCase{"AnotherProductOfOurs", L"\\\\?\\HID#VID_18F8&PID_0F98&MI_00#8&1&0000#{4d1e55b2}",
                 false},
        LinkCase{"IdsSwapped", L"\\\\?\\HID#VID_0F99&PID_18F8#8&1&0000#{4d1e55b2}", false},
        LinkCase{"NoUsbIds", L"\\\\?\\HID#ConvertedDevice&Col01#5&1#{4d1e55b2}", false},
        LinkCase{"IdsCutShort", L"\\\\?\\HID#VID_18F8&PID_0F9", false},
        LinkCase{"Empty", L"", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(WindowsHidTest, EventsWaitForAHandlerAndTheWakerIsOptional)
{
    state.plug(true, kMousePointer); // no waker yet: queued all the same
    std::vector<HidEvent> seen;
    hid.setEventHandler([&](const HidEvent& event) { seen.push_back(event); });
    hid.dispatchPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, HidEventKind::Arrival);
}

// Destroying the backend unregisters first, so the system calls nothing of it afterwards.
TEST_F(WindowsHidTest, TheNotificationIsUnregisteredWithTheBackend)
{
    int wakes = 0;
    {
        WindowsHidBackend backend(std::make_unique<StandInSystem>(state));
        backend.setEventWaker([&] { ++wakes; });
        state.plug(true, kMousePointer);
        EXPECT_EQ(wakes, 1);
    }
    EXPECT_FALSE(state.onChange);
    state.plug(true, kMousePointer);
    EXPECT_EQ(wakes, 1);
}

// Notifications from the system's thread while the window thread dispatches: every event
// arrives once and in order.
TEST_F(WindowsHidTest, EventsFromAnotherThreadArriveOnceAndInOrder)
{
    constexpr int kEvents = 2000;
    std::vector<HidEvent> seen;
    std::atomic<int> wakes{0};
    hid.setEventHandler([&](const HidEvent& event) { seen.push_back(event); });
    hid.setEventWaker([&] { wakes.fetch_add(1); });
    std::thread system([&] {
        for (int i = 0; i < kEvents; ++i)
            state.plug(i % 2 == 0, kMousePointer);
    });
    while (seen.size() < static_cast<std::size_t>(kEvents))
        hid.dispatchPendingEvents();
    system.join();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i)
        ASSERT_EQ(seen[static_cast<std::size_t>(i)].kind,
                  i % 2 == 0 ? HidEventKind::Arrival : HidEventKind::Removal);
    EXPECT_EQ(wakes.load(), kEvents);
}

// The real calls, on this machine: Wine has no such mouse, and asking must not fail.
TEST(WindowsHidSystemTest, EnumeratingFindsNoMouseWithoutOne)
{
    WindowsHidBackend hid;
    DeviceLink link;
    EXPECT_FALSE(discoverDevice(hid, link));
    EXPECT_EQ(hid.openWriteOnly("\\\\?\\HID#VID_18F8&PID_0F99#none"), kInvalidHidHandle);
}

} // namespace
} // namespace virevur
