#pragma once

#include <cstddef>
#include <cstdint>

// The GB18030 mapping (platform/Gb18030Table.cpp, written by scripts/gb18030-table.py).
namespace virevur::gb18030
{

// Two-byte codes: lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE, in that order; 0 is a code
// that maps to nothing.
inline constexpr std::size_t kTrailCount = 190;
inline constexpr std::size_t kTwoByteCount = 126 * kTrailCount;
extern const std::uint32_t kTwoByte[kTwoByteCount];

// Four-byte codes of the BMP by their linear index from 0x81308130: runs of consecutive
// characters, in index order.
struct FourByteRun {
    std::uint32_t first;
    std::uint32_t codePoint;
    std::uint32_t length;
};
extern const FourByteRun kFourByteRuns[];
extern const std::size_t kFourByteRunCount;

} // namespace virevur::gb18030
