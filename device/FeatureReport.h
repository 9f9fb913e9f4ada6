#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace virevur
{

inline constexpr std::uint8_t kFeatureReportId = 7;
// Size of the buffer that holds one report; a transfer never exceeds it.
inline constexpr std::size_t kFeatureBufferSize = 260;

enum class FeatureCommand : std::uint8_t {
    buttonFunction = 0x10, // argument 1: device button number, argument 2: device code
    wheel = 0x11,          // argument 1: wheel setting (0 or 1)
    dpiLed = 0x09,         // argument 1: DPI level, argument 2: (step + 8) * 16 + LED mode
    release = 0x20,        // no arguments; sent when the program closes
};

// One configuration report: report ID 7, command, two arguments, zeros up to the feature report
// length of the mouse. Built in a buffer of the caller's own, so senders on different threads
// never share one.
class FeatureReport
{
public:
    // reportLength is the feature report length of the mouse (report ID byte included); the
    // report is cut to kFeatureBufferSize. A length below 4 keeps only the bytes that fit.
    FeatureReport(FeatureCommand command, std::uint8_t argument1, std::uint8_t argument2,
                  std::size_t reportLength);

    static FeatureReport buttonFunction(std::uint8_t deviceButton, std::uint8_t deviceCode,
                                        std::size_t reportLength);
    // The low byte of the wheel setting.
    static FeatureReport wheel(std::int32_t wheelStatus, std::size_t reportLength);
    // The low byte of the level; argument 2 = ((dpiStep + 8) * 16 + ledMode) mod 256.
    static FeatureReport dpiLed(std::int32_t dpiLevel, std::uint8_t dpiStep, std::uint8_t ledMode,
                                std::size_t reportLength);
    static FeatureReport release(std::size_t reportLength);

    // Exactly the bytes to send.
    std::span<const std::uint8_t> bytes() const { return {m_buffer.data(), m_length}; }

private:
    std::array<std::uint8_t, kFeatureBufferSize> m_buffer{};
    std::size_t m_length = 0;
};

} // namespace virevur
