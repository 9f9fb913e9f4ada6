#include "platform/HidDescriptor.h"

#include <algorithm>
#include <map>

namespace virevur
{
namespace
{

// Item types and tags of the HID class definition (section 6.2.2).
enum ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2 };
enum MainTag : std::uint8_t {
    Input = 0x8,
    Output = 0x9,
    Collection = 0xA,
    Feature = 0xB,
    EndCollection = 0xC
};
enum GlobalTag : std::uint8_t {
    UsagePage = 0x0,
    ReportSize = 0x7,
    ReportId = 0x8,
    ReportCount = 0x9,
    Push = 0xA,
    Pop = 0xB
};
enum LocalTag : std::uint8_t { Usage = 0x0 };

constexpr std::uint8_t kLongItemPrefix = 0xFE;
// Deeper Push nesting than any real device uses; bounds memory on hostile input.
constexpr std::size_t kMaxGlobalStack = 32;

struct GlobalState {
    std::uint32_t usagePage = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

// Bits per report ID and kind inside one top-level collection.
struct CollectionBits {
    HidCollectionInfo info;
    std::map<std::uint32_t, std::uint64_t> input, output, feature;
};

constexpr std::uint64_t kBitsCap = std::uint64_t{1} << 40; // far above any 16-bit byte length

std::uint16_t byteLength(const std::map<std::uint32_t, std::uint64_t>& bits, bool usesReportIds)
{
    std::uint64_t largest = 0;
    for (const auto& [id, count] : bits)
        largest = std::max(largest, count);
    if (bits.empty())
        return 0;
    const std::uint64_t bytes = (largest + 7) / 8 + (usesReportIds ? 1 : 0);
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes, 0xFFFF));
}

} // namespace

HidDescriptorInfo parseHidDescriptor(std::span<const std::uint8_t> bytes)
{
    HidDescriptorInfo result;
    GlobalState global;
    std::vector<GlobalState> stack;
    // Local state: the first Usage since the last main item. A one- or two-byte usage takes the
    // usage page that holds when the main item comes (so a Usage Page item may follow it); a
    // four-byte usage carries its own page in the high half.
    bool haveUsage = false;
    bool usageHasPage = false;
    std::uint32_t firstUsage = 0;
    std::vector<CollectionBits> collections;
    int depth = 0;

    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::uint8_t prefix = bytes[pos];
        if (prefix == kLongItemPrefix) {
            // Long item: prefix, data size, tag, data. Nothing in it concerns us.
            if (pos + 2 >= bytes.size()) {
                result.wellFormed = false;
                break;
            }
            const std::size_t size = bytes[pos + 1];
            if (bytes.size() - pos - 3 < size) {
                result.wellFormed = false;
                break;
            }
            pos += 3 + size;
            continue;
        }
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        const auto type = static_cast<std::uint8_t>((prefix >> 2) & 0x3);
        const auto tag = static_cast<std::uint8_t>(prefix >> 4);
        if (bytes.size() - pos - 1 < size) {
            result.wellFormed = false;
            break;
        }
        std::uint32_t data = 0;
        for (std::size_t i = 0; i < size; ++i)
            data |= std::uint32_t{bytes[pos + 1 + i]} << (8 * i);
        pos += 1 + size;

        if (type == Global) {
            switch (tag) {
            case UsagePage:
                global.usagePage = data;
                break;
            case ReportSize:
                global.reportSize = data;
                break;
            case ReportCount:
                global.reportCount = data;
                break;
            case ReportId:
                global.reportId = data;
                result.usesReportIds = true;
                break;
            case Push:
                if (stack.size() < kMaxGlobalStack)
                    stack.push_back(global);
                else
                    result.wellFormed = false;
                break;
            case Pop:
                if (stack.empty()) {
                    result.wellFormed = false;
                } else {
                    global = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == Local) {
            if (tag == Usage && !haveUsage) {
                firstUsage = data;
                usageHasPage = size == 4;
                haveUsage = true;
            }
        } else if (type == Main) {
            switch (tag) {
            case Collection:
                if (depth == 0) {
                    CollectionBits c;
                    const std::uint32_t page = global.usagePage & 0xFFFF;
                    const std::uint32_t usage = !haveUsage ? page << 16
                                                : usageHasPage
                                                    ? firstUsage
                                                    : (page << 16) | (firstUsage & 0xFFFF);
                    c.info.usagePage = static_cast<std::uint16_t>(usage >> 16);
                    c.info.usage = static_cast<std::uint16_t>(usage & 0xFFFF);
                    collections.push_back(std::move(c));
                }
                ++depth;
                break;
            case EndCollection:
                if (depth == 0)
                    result.wellFormed = false;
                else
                    --depth;
                break;
            case Input:
            case Output:
            case Feature:
                // Reports outside any collection belong to no interface and are not counted.
                if (depth > 0 && !collections.empty()) {
                    auto& c = collections.back();
                    auto& kind = tag == Input ? c.input : tag == Output ? c.output : c.feature;
                    auto& bits = kind[global.reportId];
                    const std::uint64_t add = std::min(std::uint64_t{global.reportSize} *
                                                           std::uint64_t{global.reportCount},
                                                       kBitsCap);
                    bits = std::min(bits + add, kBitsCap);
                }
                break;
            default:
                break;
            }
            haveUsage = false;
        }
    }
    if (depth != 0)
        result.wellFormed = false;

    for (auto& c : collections) {
        c.info.inputReportLength = byteLength(c.input, result.usesReportIds);
        c.info.outputReportLength = byteLength(c.output, result.usesReportIds);
        c.info.featureReportLength = byteLength(c.feature, result.usesReportIds);
        if (result.usesReportIds) {
            for (const auto& [id, bits] : c.input)
                c.info.inputReportIds.push_back(static_cast<std::uint8_t>(id));
        }
        result.collections.push_back(c.info);
    }
    return result;
}

} // namespace virevur
