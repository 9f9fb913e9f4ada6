#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// Bus, vendor and product from a HID_ID property such as "0003:000018F8:00000F99".
struct HidId {
    std::uint32_t bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};
std::optional<HidId> parseHidId(std::string_view text);

// One hidraw node as sysfs describes it.
struct HidrawNode {
    std::string devnode;                  // "/dev/" + the node's DEVNAME
    std::filesystem::path syspath;        // the node's device folder (under <root>/devices)
    std::filesystem::path hidSyspath;     // its parent of subsystem "hid"
    HidId id;                             // the parent's HID_ID
    std::vector<std::uint8_t> descriptor; // the parent's report_descriptor; empty if unreadable
};

// The hidraw nodes under a sysfs root ("/sys" on a running system), read the way udev reads
// them (the kernel's rules for sysfs users): the members of class "hidraw" from
// <root>/class/hidraw, each resolved to its device folder; the node's device name from the
// DEVNAME line of its uevent file; the parent device of subsystem "hid" found by walking up the
// device path (a parent is a folder with a uevent file; its subsystem is the name its
// "subsystem" link points to), never through the "device" link; the parent's HID_ID from its
// uevent file and its report descriptor from its report_descriptor file. Nodes without a
// DEVNAME or without a hid parent with a valid HID_ID are left out. Sorted by device path, as
// udev's enumeration lists them.
std::vector<HidrawNode> readHidrawNodes(const std::filesystem::path& sysfsRoot);

} // namespace virevur
