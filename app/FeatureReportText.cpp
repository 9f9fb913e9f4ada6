#include "app/FeatureReportText.h"

#include <array>
#include <cstdio>

namespace virevur
{

namespace
{

constexpr std::uint8_t kReportId = 7;
constexpr std::uint8_t kReportToHost = 0x1F;
// The mouse's own button numbers of slots K1..K7.
constexpr std::array<int, 7> kDeviceButtonOfSlot{1, 3, 2, 8, 6, 5, 4};

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string hexDump(std::span<const std::uint8_t> report)
{
    std::string text = "report";
    for (std::uint8_t byte : report.first(report.size() < 8 ? report.size() : 8)) {
        char part[4];
        std::snprintf(part, sizeof part, " %02X", byte);
        text += part;
    }
    if (report.size() > 8)
        text += " …";
    return text;
}

std::string slotName(int deviceButton)
{
    for (std::size_t slot = 0; slot < kDeviceButtonOfSlot.size(); ++slot) {
        if (kDeviceButtonOfSlot[slot] == deviceButton)
            return "K" + std::to_string(slot + 1);
    }
    return "device button " + std::to_string(deviceButton);
}

const char* dpiName(int step)
{
    static constexpr const char* names[] = {"3200", "1200", "1600", "2000", "2400"};
    return step >= 0 && step < 5 ? names[step] : "?";
}

} // namespace

std::string describeFeatureReport(std::span<const std::uint8_t> report)
{
    if (report.size() < 4 || report[0] != kReportId)
        return hexDump(report);
    const std::uint8_t argument1 = report[2];
    const std::uint8_t argument2 = report[3];
    switch (report[1]) {
    case 0x10: {
        std::string text = "button " + slotName(argument1) + " → " + hex(argument2);
        if (argument2 == kReportToHost)
            text += " (report to host)";
        return text;
    }
    case 0x11:
        return "wheel " + std::to_string(argument1);
    case 0x09: {
        const int step = (argument2 >> 4) - 8;
        return "DPI level " + std::to_string(argument1) + ", step " + std::to_string(step) + " (" +
               dpiName(step) + "), LED " + std::to_string(argument2 & 0x0F);
    }
    case 0x20:
        return "release";
    default:
        return hexDump(report);
    }
}

} // namespace virevur
