#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace virevur
{

// Handle of an opened HID interface. 0 means "not assigned yet"; kInvalidHidHandle is what a
// failed open gives (non-zero, so it counts as assigned). Backends hand out positive numbers.
using HidHandle = std::int64_t;
inline constexpr HidHandle kInvalidHidHandle = -1;

// One top-level collection of a HID device as the system presents it. Report lengths include
// the report ID byte.
struct HidInterfaceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint16_t inputReportLength = 0;
    std::uint16_t featureReportLength = 0;
    // Report IDs of this collection's input reports; empty when its reports carry no ID. Several
    // collections may share one path (one hidraw node), and a read of that path then sees the
    // reports of all of them: these IDs tell this collection's apart.
    std::vector<std::uint8_t> inputReportIds;
};

enum class HidEventKind { Arrival, Removal };
struct HidEvent {
    HidEventKind kind;
    std::string path;
};

// The HID services the device link needs. Linux adapter: platform/linux (hidraw + libudev);
// simulated mouse: platform/fake.
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    // The present interfaces in index order; an empty optional is an index without an interface.
    virtual std::vector<std::optional<HidInterfaceInfo>> listInterfaces() = 0;

    // Open a path read-only or write-only. kInvalidHidHandle on failure.
    virtual HidHandle openReadOnly(const std::string& path) = 0;
    virtual HidHandle openWriteOnly(const std::string& path) = 0;
    // Open an interface read-only so that reads deliver only the reports of that collection
    // (openReadOnly of its path when the backend gives each collection a path of its own).
    virtual HidHandle openInputCollection(const HidInterfaceInfo& collection)
    {
        return openReadOnly(collection.path);
    }

    // Send one feature report (byte 0 is the report ID). Thread-safe. false on failure.
    virtual bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) = 0;

    // Read one input report into buffer, blocking until one arrives or the device fails.
    // Returns the number of bytes read, or nothing on failure.
    virtual std::optional<std::size_t> readInputReport(HidHandle handle,
                                                       std::span<std::uint8_t> buffer) = 0;

    // Arrival and removal events, delivered in order on the thread that the backend documents.
    virtual void setEventHandler(std::function<void(const HidEvent&)> handler) = 0;

    // How the window thread receives those events without the backend knowing Qt: when
    // eventFd() is not -1, the window watches it (a QSocketNotifier, for instance) and calls
    // dispatchPendingEvents() on its own thread whenever it becomes readable; the handler then
    // runs there, once per pending event, in order. A backend that returns -1 delivers its
    // events by itself (the simulated mouse: on the thread that plugs or unplugs it).
    virtual int eventFd() const { return -1; }
    virtual void dispatchPendingEvents() {}
};

} // namespace virevur
