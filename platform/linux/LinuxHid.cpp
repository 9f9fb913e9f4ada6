#include "platform/linux/LinuxHid.h"

#include "platform/HidDescriptor.h"

#include <libudev.h>
#include <linux/hidraw.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace virevur
{
namespace
{

// Number at the end of a hidraw node name, for ordering; nodes without one go last.
unsigned long nodeNumber(const std::string& path)
{
    const auto digits = path.find_last_not_of("0123456789");
    unsigned long number = ~0UL;
    const std::string tail = path.substr(digits == std::string::npos ? 0 : digits + 1);
    std::from_chars(tail.data(), tail.data() + tail.size(), number);
    return number;
}

// Asks the node itself; needs read access to it. Used when sysfs gives nothing.
std::vector<std::uint8_t> descriptorFromNode(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::vector<std::uint8_t> bytes;
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        hidraw_report_descriptor descriptor{};
        descriptor.size = static_cast<__u32>(size);
        if (::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0)
            bytes.assign(descriptor.value, descriptor.value + size);
    }
    ::close(fd);
    return bytes;
}

class UdevHidrawMonitor : public HidHotplugMonitor
{
public:
    UdevHidrawMonitor() : m_udev(udev_new())
    {
        if (!m_udev)
            return;
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (m_monitor &&
            (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
             udev_monitor_enable_receiving(m_monitor) < 0)) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
        }
    }
    ~UdevHidrawMonitor() override
    {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }
    UdevHidrawMonitor(const UdevHidrawMonitor&) = delete;
    UdevHidrawMonitor& operator=(const UdevHidrawMonitor&) = delete;

    int fd() const override { return m_monitor ? udev_monitor_get_fd(m_monitor) : -1; }

    std::vector<HidEvent> takePendingEvents() override
    {
        std::vector<HidEvent> events;
        if (!m_monitor)
            return events;
        for (;;) {
            pollfd descriptor{udev_monitor_get_fd(m_monitor), POLLIN, 0};
            if (::poll(&descriptor, 1, 0) <= 0 || !(descriptor.revents & POLLIN))
                return events;
            udev_device* device = udev_monitor_receive_device(m_monitor);
            if (!device)
                return events;
            const char* action = udev_device_get_action(device);
            const char* devnode = udev_device_get_devnode(device);
            if (action && devnode) {
                const std::string_view a(action);
                if (a == "add")
                    events.push_back({HidEventKind::Arrival, devnode});
                else if (a == "remove")
                    events.push_back({HidEventKind::Removal, devnode});
            }
            udev_device_unref(device);
        }
    }

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace

std::unique_ptr<HidHotplugMonitor> makeUdevHidrawMonitor()
{
    return std::make_unique<UdevHidrawMonitor>();
}

std::vector<HidInterfaceInfo> interfacesOfNode(const std::string& path, const HidId& id,
                                               std::span<const std::uint8_t> descriptor)
{
    std::vector<HidInterfaceInfo> interfaces;
    HidInterfaceInfo base;
    base.path = path;
    base.vendorId = id.vendorId;
    base.productId = id.productId;
    for (const HidCollectionInfo& collection : parseHidDescriptor(descriptor).collections) {
        HidInterfaceInfo info = base;
        info.usagePage = collection.usagePage;
        info.usage = collection.usage;
        info.inputReportLength = collection.inputReportLength;
        info.featureReportLength = collection.featureReportLength;
        info.inputReportIds = collection.inputReportIds;
        interfaces.push_back(info);
    }
    if (interfaces.empty())
        interfaces.push_back(base);
    return interfaces;
}

LinuxHidBackend::LinuxHidBackend() : LinuxHidBackend("/sys", makeUdevHidrawMonitor()) {}

LinuxHidBackend::LinuxHidBackend(std::filesystem::path sysfsRoot,
                                 std::unique_ptr<HidHotplugMonitor> monitor)
    : m_sysfsRoot(std::move(sysfsRoot)), m_monitor(std::move(monitor))
{
}

LinuxHidBackend::~LinuxHidBackend()
{
    for (const auto& [handle, node] : m_nodes)
        ::close(node.fd);
}

std::vector<std::optional<HidInterfaceInfo>> LinuxHidBackend::listInterfaces()
{
    std::vector<HidrawNode> nodes = readHidrawNodes(m_sysfsRoot);
    for (HidrawNode& node : nodes) {
        // The sysfs copy is world-readable, so listing needs no access to the node; the node
        // itself is asked only when sysfs gave nothing.
        if (node.descriptor.empty())
            node.descriptor = descriptorFromNode(node.devnode);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const HidrawNode& a, const HidrawNode& b) {
        return nodeNumber(a.devnode) < nodeNumber(b.devnode);
    });
    std::vector<std::optional<HidInterfaceInfo>> list;
    for (const HidrawNode& node : nodes) {
        for (HidInterfaceInfo& info : interfacesOfNode(node.devnode, node.id, node.descriptor))
            list.emplace_back(std::move(info));
    }
    return list;
}

HidHandle LinuxHidBackend::openPath(const std::string& path, int flags,
                                    std::vector<std::uint8_t> inputReportIds)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return kInvalidHidHandle;
    std::lock_guard lock(m_mutex);
    const HidHandle handle = m_nextHandle++;
    m_nodes[handle] = OpenNode{fd, std::move(inputReportIds)};
    return handle;
}

HidHandle LinuxHidBackend::openReadOnly(const std::string& path)
{
    return openPath(path, O_RDONLY);
}

HidHandle LinuxHidBackend::openWriteOnly(const std::string& path)
{
    return openPath(path, O_WRONLY);
}

HidHandle LinuxHidBackend::openInputCollection(const HidInterfaceInfo& collection)
{
    return openPath(collection.path, O_RDONLY, collection.inputReportIds);
}

std::optional<LinuxHidBackend::OpenNode> LinuxHidBackend::nodeOf(HidHandle handle) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return std::nullopt;
    return it->second;
}

bool LinuxHidBackend::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report)
{
    const auto node = nodeOf(handle);
    // The ioctl encodes the length in 14 bits.
    if (!node || report.empty() || report.size() > 0x3FFF)
        return false;
    std::vector<std::uint8_t> buffer(report.begin(), report.end());
    int result;
    do {
        result = ::ioctl(node->fd, HIDIOCSFEATURE(buffer.size()), buffer.data());
    } while (result < 0 && errno == EINTR);
    return result >= 0;
}

std::optional<std::size_t> LinuxHidBackend::readInputReport(HidHandle handle,
                                                            std::span<std::uint8_t> buffer)
{
    const auto node = nodeOf(handle);
    if (!node || buffer.empty())
        return std::nullopt;
    for (;;) {
        const ssize_t count = ::read(node->fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        // A node that went away reads as an error (ENODEV, EIO) or as end of file.
        if (count <= 0)
            return std::nullopt;
        // A node shared by several collections delivers all their reports; a collection opened
        // on its own sees only its own, as it would on a system with one handle per collection.
        const auto& ids = node->inputReportIds;
        if (ids.empty() || std::find(ids.begin(), ids.end(), buffer[0]) != ids.end())
            return static_cast<std::size_t>(count);
    }
}

void LinuxHidBackend::setEventHandler(std::function<void(const HidEvent&)> handler)
{
    m_eventHandler = std::move(handler);
}

int LinuxHidBackend::eventFd() const
{
    return m_monitor ? m_monitor->fd() : -1;
}

void LinuxHidBackend::dispatchPendingEvents()
{
    if (!m_monitor)
        return;
    for (const HidEvent& event : m_monitor->takePendingEvents()) {
        if (m_eventHandler)
            m_eventHandler(event);
    }
}

} // namespace virevur
