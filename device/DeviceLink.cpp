#include "device/DeviceLink.h"

#include <algorithm>
#include <cstddef>

namespace virevur
{

bool discoverDevice(HidBackend& hid, DeviceLink& link)
{
    const auto interfaces = hid.listInterfaces();
    const std::size_t count =
        std::min(interfaces.size(), static_cast<std::size_t>(kMaxScannedInterfaces));
    bool match = false;
    for (std::size_t index = 0; index < count; ++index) {
        // A missing index does not end the scan, and does not touch the match flag.
        if (!interfaces[index])
            continue;
        const HidInterfaceInfo& info = *interfaces[index];
        match = false;
        if (info.vendorId != kMouseVendorId || info.productId != kMouseProductId)
            continue;
        match = true;
        link.devicePath = info.path;

        if (info.usagePage == kInputUsagePage && info.usage == kVendorUsage) {
            link.inputReportLength = info.inputReportLength;
            link.readHandle = hid.openInputCollection(info);
        } else if (info.usagePage == kFeatureUsagePage && info.usage == kVendorUsage) {
            link.featureReportLength = info.featureReportLength;
            link.writeHandle = hid.openWriteOnly(info.path);
        }
        if (link.readHandle != 0 && link.writeHandle != 0)
            break;
    }
    return match;
}

namespace
{

bool samePathIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](unsigned char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
               };
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

} // namespace

DeviceEventAction handleDeviceEvent(const HidEvent& event, DeviceLink& link, HidBackend& hid)
{
    if (link.devicePath.empty() || !samePathIgnoringCase(event.path, link.devicePath))
        return DeviceEventAction::None;
    switch (event.kind) {
    case HidEventKind::Arrival:
        if (link.connected)
            return DeviceEventAction::None;
        link.connected = discoverDevice(hid, link);
        return DeviceEventAction::Rescanned;
    case HidEventKind::Removal:
        link.connected = false;
        return DeviceEventAction::Removed;
    }
    return DeviceEventAction::None;
}

} // namespace virevur
