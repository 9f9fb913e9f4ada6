#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace virevur
{

// What the device link needs to know about one top-level collection of a HID report
// descriptor. Report lengths count whole bytes of the largest report of each kind in the
// collection, plus one byte for the report ID when the descriptor uses report IDs (the byte that
// hidraw reads and writes in front of the data). 0 when the collection has no such report.
struct HidCollectionInfo {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint16_t inputReportLength = 0;
    std::uint16_t featureReportLength = 0;
    std::uint16_t outputReportLength = 0;
    // IDs of the collection's input reports, ascending; empty when the descriptor uses none.
    std::vector<std::uint8_t> inputReportIds;
};

struct HidDescriptorInfo {
    std::vector<HidCollectionInfo> collections; // top-level collections in descriptor order
    bool usesReportIds = false;
    // False when the descriptor was truncated, had unbalanced collections or an unbalanced Pop.
    // The collections found up to the fault are still listed.
    bool wellFormed = true;
};

// Parses a report descriptor (short and long items; long items are skipped). Never reads past
// bytes, never throws; lengths that would not fit 16 bits saturate at 0xFFFF. Pure function, any
// thread.
HidDescriptorInfo parseHidDescriptor(std::span<const std::uint8_t> bytes);

} // namespace virevur
