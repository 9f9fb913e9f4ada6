#include "device/FeatureReport.h"

#include <algorithm>

namespace virevur
{

FeatureReport::FeatureReport(FeatureCommand command, std::uint8_t argument1, std::uint8_t argument2,
                             std::size_t reportLength)
    : m_length(std::min(reportLength, kFeatureBufferSize))
{
    m_buffer[0] = kFeatureReportId;
    m_buffer[1] = static_cast<std::uint8_t>(command);
    m_buffer[2] = argument1;
    m_buffer[3] = argument2;
}

FeatureReport FeatureReport::buttonFunction(std::uint8_t deviceButton, std::uint8_t deviceCode,
                                            std::size_t reportLength)
{
    return {FeatureCommand::buttonFunction, deviceButton, deviceCode, reportLength};
}

FeatureReport FeatureReport::wheel(std::int32_t wheelStatus, std::size_t reportLength)
{
    return {FeatureCommand::wheel, static_cast<std::uint8_t>(wheelStatus & 0xFF), 0, reportLength};
}

FeatureReport FeatureReport::dpiLed(std::int32_t dpiLevel, std::uint8_t dpiStep,
                                    std::uint8_t ledMode, std::size_t reportLength)
{
    const auto combined = static_cast<std::uint8_t>(((dpiStep + 8) * 16 + ledMode) & 0xFF);
    return {FeatureCommand::dpiLed, static_cast<std::uint8_t>(dpiLevel & 0xFF), combined,
            reportLength};
}

FeatureReport FeatureReport::release(std::size_t reportLength)
{
    return {FeatureCommand::release, 0, 0, reportLength};
}

} // namespace virevur
