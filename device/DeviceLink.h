#pragma once

#include "platform/Hid.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace virevur
{

inline constexpr std::uint16_t kMouseVendorId = 0x18F8;
inline constexpr std::uint16_t kMouseProductId = 0x0F99;

// The link to the mouse. Written by the scan on the window thread; the handles and lengths are
// read by the driver thread without a lock, hence atomics.
struct DeviceLink {
    std::atomic<HidHandle> readHandle{0};  // input collection (usage page 0xFF00, usage 1)
    std::atomic<HidHandle> writeHandle{0}; // feature collection (usage page 0xFF01, usage 1)
    std::atomic<std::uint16_t> inputReportLength{0};
    std::atomic<std::uint16_t> featureReportLength{0};
    std::string devicePath; // window thread only
    bool connected = false; // window thread only
};

inline constexpr std::uint16_t kInputUsagePage = 0xFF00;
inline constexpr std::uint16_t kFeatureUsagePage = 0xFF01;
inline constexpr std::uint16_t kVendorUsage = 1;
inline constexpr int kMaxScannedInterfaces = 100;

// The scan: up to 100 interface indices, gaps skipped, stops as soon as both handles are
// assigned (a failed open leaves kInvalidHidHandle, which counts as assigned). Opens the input
// collection read-only into readHandle and the feature collection write-only into writeHandle,
// takes their report lengths, and leaves in devicePath the path of the last interface that
// matched vendor and product. Returns the match flag as the scan left it: true when it stopped on
// the mouse, else the flag of the last interface it could read. Window thread. Does not set
// `connected`; the caller stores the result there.
bool discoverDevice(HidBackend& hid, DeviceLink& link);

// What the window must do after a hot-plug event.
enum class DeviceEventAction {
    None,      // not the mouse's interface, or nothing to do
    Rescanned, // the mouse arrived while absent; `connected` holds the result of a new scan
    Removed,   // the mouse went away; `connected` is false; remove the tray icon and end
};

// The arrival and removal rules. An event concerns the mouse when its path equals devicePath
// without regard to case (an empty devicePath never does). Arrival rescans only while not
// connected; removal always answers Removed. Window thread.
DeviceEventAction handleDeviceEvent(const HidEvent& event, DeviceLink& link, HidBackend& hid);

} // namespace virevur
