#pragma once

#include "platform/Hid.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace virevur {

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

// The scan: up to 100 interface indices, gaps skipped, stops as soon as both handles are
// assigned. Returns the match flag as the scan left it.
bool discoverDevice(HidBackend& hid, DeviceLink& link);

} // namespace virevur
