#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace virevur
{

// One configuration report as the demo shows it: "button K4 → 0x1F (report to host)",
// "wheel 0", "DPI level 0, step 1 (1200), LED 0", "release"; anything else as hex bytes.
// Pure; any thread.
std::string describeFeatureReport(std::span<const std::uint8_t> report);

} // namespace virevur
