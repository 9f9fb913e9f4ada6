#include "platform/fake/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace virevur
{
namespace
{

struct OpenMouse {
    SimulatedMouse mouse;
    HidHandle read = mouse.openReadOnly(mouse.options().path);
    HidHandle write = mouse.openWriteOnly(mouse.options().path);

    bool send(std::vector<std::uint8_t> report)
    {
        report.resize(mouse.options().featureReportLength, 0);
        return mouse.sendFeatureReport(write, report);
    }
    std::vector<std::uint8_t> readOne()
    {
        std::array<std::uint8_t, 260> buffer{};
        const auto count = mouse.readInputReport(read, buffer);
        if (!count)
            return {};
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*count)};
    }
};

TEST(SimulatedMouse, ListsItsCollectionsAmongOthers)
{
    SimulatedMouseOptions options;
    options.before = {std::nullopt};
    SimulatedMouse mouse(options);
    const auto list = mouse.listInterfaces();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0]);
    EXPECT_EQ(list[1]->usagePage, 1);
    EXPECT_EQ(list[1]->usage, 2);
    EXPECT_EQ(list[2]->usagePage, 0xFF00);
    EXPECT_EQ(list[2]->inputReportLength, 9);
    EXPECT_EQ(list[3]->usagePage, 0xFF01);
    EXPECT_EQ(list[3]->featureReportLength, 9);
    EXPECT_EQ(list[3]->vendorId, 0x18F8);
    EXPECT_EQ(list[3]->productId, 0x0F99);
    mouse.unplug();
    EXPECT_EQ(mouse.listInterfaces().size(), 1u);
}

TEST(SimulatedMouse, AppliesConfigurationReports)
{
    OpenMouse m;
    EXPECT_TRUE(m.send({7, 0x10, 4, 0x11}));
    EXPECT_TRUE(m.send({7, 0x11, 1, 0}));
    EXPECT_TRUE(m.send({7, 0x09, 2, 0x83}));
    const auto state = m.mouse.state();
    EXPECT_EQ(state.buttonCodes[4], 0x11);
    EXPECT_EQ(state.wheel, 1);
    EXPECT_EQ(state.dpiLevel, 2);
    EXPECT_EQ(state.dpiStep, 0);
    EXPECT_EQ(state.ledMode, 3);
    EXPECT_FALSE(state.awaitingActivation);
    EXPECT_TRUE(m.send({7, 0x20, 0, 0}));
    EXPECT_TRUE(m.mouse.state().released);
    EXPECT_EQ(m.mouse.featureReports().size(), 4u);
}

TEST(SimulatedMouse, RefusesWhatTheMouseWouldNotTake)
{
    OpenMouse m;
    const std::vector<std::uint8_t> wrongId{6, 0x11, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> tooShort{7, 0x11, 1, 0};
    EXPECT_FALSE(m.mouse.sendFeatureReport(m.write, wrongId));
    EXPECT_FALSE(m.mouse.sendFeatureReport(m.write, tooShort));
    std::vector<std::uint8_t> good{7, 0x11, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(m.mouse.sendFeatureReport(m.read, good)); // read-only handle
    EXPECT_FALSE(m.mouse.sendFeatureReport(kInvalidHidHandle, good));
    EXPECT_FALSE(m.mouse.sendFeatureReport(0, good));
    EXPECT_EQ(m.mouse.state().wheel, 0);
    EXPECT_EQ(m.mouse.sendAttempts().size(), 5u);
    EXPECT_TRUE(m.mouse.featureReports().empty());
}

TEST(SimulatedMouse, FirstClickAfterUploadIsTheActivationAnswer)
{
    OpenMouse m;
    m.send({7, 0x10, 8, 0x1F});
    m.send({7, 0x10, 6, 0x1F});
    m.send({7, 0x10, 1, 0x01});
    m.mouse.clickButton(1); // a device function: nothing reaches the host
    EXPECT_EQ(m.mouse.pendingInputReports(), 0u);
    m.mouse.clickButton(6);
    m.mouse.clickButton(8);
    m.mouse.clickButton(6);
    EXPECT_EQ(m.readOne(), (std::vector<std::uint8_t>{6, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.readOne()[1], 0xF8);
    EXPECT_EQ(m.readOne()[1], 0xF6);
    // A new upload with 0x1F asks for activation again.
    m.send({7, 0x10, 8, 0x1F});
    m.mouse.clickButton(8);
    EXPECT_EQ(m.readOne()[1], 0);
}

TEST(SimulatedMouse, UnplugFailsEverythingAndReplugEmitsArrival)
{
    OpenMouse m;
    std::vector<HidEvent> events;
    m.mouse.setEventHandler([&](const HidEvent& e) { events.push_back(e); });
    m.mouse.unplug();
    EXPECT_FALSE(m.send({7, 0x11, 1, 0}));
    EXPECT_TRUE(m.readOne().empty());
    EXPECT_EQ(m.mouse.openReadOnly(m.mouse.options().path), kInvalidHidHandle);
    m.mouse.replug();
    EXPECT_FALSE(m.send({7, 0x11, 1, 0})); // handles from before the unplug stay dead
    EXPECT_GT(m.mouse.openWriteOnly(m.mouse.options().path), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, HidEventKind::Removal);
    EXPECT_EQ(events[1].kind, HidEventKind::Arrival);
    EXPECT_EQ(events[1].path, m.mouse.options().path);
}

TEST(SimulatedMouseThreads, BlockedReaderGetsPressesAndWakesOnUnplug)
{
    OpenMouse m;
    std::vector<std::vector<std::uint8_t>> received;
    bool failed = false;
    std::thread reader([&] {
        for (;;) {
            auto report = m.readOne();
            if (report.empty()) {
                failed = true;
                return;
            }
            received.push_back(report);
        }
    });
    m.mouse.pressButton(3);
    m.mouse.pressButton(4);
    while (m.mouse.pendingInputReports() != 0)
        std::this_thread::yield();
    m.mouse.unplug();
    reader.join();
    EXPECT_TRUE(failed);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0][1], 0xF3);
    EXPECT_EQ(received[1][1], 0xF4);
}

TEST(SimulatedMouseThreads, ConcurrentSendersAreAllRecorded)
{
    OpenMouse m;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                m.send({7, 0x09, 1, 0x90});
        });
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(m.mouse.featureReports().size(), 400u);
}

} // namespace
} // namespace virevur
