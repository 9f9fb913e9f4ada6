#pragma once

#include "platform/Hid.h"
#include "platform/linux/HidrawSysfs.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace virevur
{

// Where hot-plug events of hidraw nodes come from: a udev monitor in the program, a source the
// test drives in the tests.
class HidHotplugMonitor
{
public:
    virtual ~HidHotplugMonitor() = default;
    // Readable while events are pending; -1 when there is no source (no events are reported).
    virtual int fd() const = 0;
    // The pending events in the order they happened, without blocking. Events of other kinds
    // than arrival and removal, and of devices without a node, are dropped.
    virtual std::vector<HidEvent> takePendingEvents() = 0;
};

// A udev monitor on the hidraw subsystem; fd() is -1 when none could be set up (no udev
// netlink, as in some containers).
std::unique_ptr<HidHotplugMonitor> makeUdevHidrawMonitor();

// HidBackend on Linux: hidraw nodes found in sysfs.
//
// Each top-level collection of a node's report descriptor is one interface of the list, all with
// the node's path (/dev/hidrawN); nodes are listed in the order of their number. Vendor and
// product come from the parent hid device (readHidrawNodes). Opening is open(2) with O_RDONLY or
// O_WRONLY; handles are positive numbers standing for the file descriptors, which stay open until
// the backend is destroyed. Feature reports go through HIDIOCSFEATURE, input reports come from
// read(2).
//
// Hot-plug: the monitor. The window thread watches eventFd() (for example with a
// QSocketNotifier) and calls dispatchPendingEvents() when it is readable, so the handler runs on
// the window thread, in the order the kernel reported the events.
class LinuxHidBackend : public HidBackend
{
public:
    // /sys and a udev monitor.
    LinuxHidBackend();
    // Another sysfs root (a prepared tree) and another event source.
    LinuxHidBackend(std::filesystem::path sysfsRoot, std::unique_ptr<HidHotplugMonitor> monitor);
    ~LinuxHidBackend() override;
    LinuxHidBackend(const LinuxHidBackend&) = delete;
    LinuxHidBackend& operator=(const LinuxHidBackend&) = delete;

    std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override;
    HidHandle openReadOnly(const std::string& path) override;
    HidHandle openWriteOnly(const std::string& path) override;
    // Reads on this handle skip the reports of the node's other collections (by report ID).
    HidHandle openInputCollection(const HidInterfaceInfo& collection) override;
    // Any thread.
    bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override;
    // Any thread; blocks in read(2). A node that goes away mid-read fails the read.
    std::optional<std::size_t> readInputReport(HidHandle handle,
                                               std::span<std::uint8_t> buffer) override;
    // Stores the handler; events reach it from dispatchPendingEvents().
    void setEventHandler(std::function<void(const HidEvent&)> handler) override;

    // The monitor's file descriptor, or -1 when there is none: hot-plug events are then not
    // reported.
    int eventFd() const override;
    // Reads every event that is pending without blocking and hands each to the handler.
    // Thread that watches eventFd().
    void dispatchPendingEvents() override;

private:
    struct OpenNode {
        int fd = -1;
        std::vector<std::uint8_t> inputReportIds; // empty: every report is delivered
    };
    HidHandle openPath(const std::string& path, int flags,
                       std::vector<std::uint8_t> inputReportIds = {});
    std::optional<OpenNode> nodeOf(HidHandle handle) const;

    std::filesystem::path m_sysfsRoot;
    std::unique_ptr<HidHotplugMonitor> m_monitor;
    std::function<void(const HidEvent&)> m_eventHandler;
    mutable std::mutex m_mutex; // guards the handle table
    std::map<HidHandle, OpenNode> m_nodes;
    HidHandle m_nextHandle = 1;
};

// The piece of listInterfaces that needs no device, kept apart so it can be tested.

// One interface per top-level collection of the descriptor, all with the given path. A
// descriptor without any collection still gives one interface (usage 0), so that the node keeps
// its index and its vendor and product can be matched.
std::vector<HidInterfaceInfo> interfacesOfNode(const std::string& path, const HidId& id,
                                               std::span<const std::uint8_t> descriptor);

} // namespace virevur
