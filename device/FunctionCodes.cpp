#include "device/FunctionCodes.h"

#include <limits>

namespace virevur
{
namespace
{

// How a row turns a code into the byte the mouse receives.
enum class DeviceCodeRule {
    none,        // no button command for the slot
    same,        // the code itself
    minus4,      // code - 4
    minus8,      // code - 8
    reportToHost // 0x1F
};

struct Row {
    FunctionCode first;
    FunctionCode last;
    DeviceCodeRule rule;
    int dpiRole;
    SoftwareFunction software;
    bool refused;
};

constexpr FunctionCode kMin = std::numeric_limits<FunctionCode>::min();
constexpr FunctionCode kMax = std::numeric_limits<FunctionCode>::max();

using R = DeviceCodeRule;
using S = SoftwareFunction;

// Every code from kMin to kMax falls in exactly one row, in ascending order.
constexpr Row kTable[] = {
    {kMin, -1, R::none, 0, S::none, false},
    {0, 5, R::same, 0, S::none, false}, // 0 nothing, 1 left click, 2..5 mouse buttons
    {6, 6, R::reportToHost, 2, S::dpi, false},
    {7, 10, R::none, 0, S::none, false},
    {11, 16, R::minus4, 0, S::none, false},
    {17, 17, R::reportToHost, 1, S::dpi, false},
    {18, 18, R::reportToHost, -1, S::dpi, false},
    {19, 19, R::none, 0, S::none, true}, // sent as its replacement, see functionInfo
    {20, 20, R::none, 0, S::none, false},
    {21, 25, R::minus8, 0, S::none, false},
    {26, 26, R::reportToHost, 0, S::mute, false},
    {27, 30, R::reportToHost, 0, S::none, false},
    {31, 31, R::reportToHost, 0, S::copy, false},
    {32, 32, R::reportToHost, 0, S::paste, false},
    {33, 33, R::reportToHost, 0, S::selectAll, false},
    {34, 34, R::reportToHost, 0, S::undo, false},
    {35, 35, R::reportToHost, 0, S::closeWindow, false},
    {36, 36, R::reportToHost, 0, S::computerFolder, false},
    {37, 37, R::reportToHost, 0, S::lock, false},
    {38, 38, R::reportToHost, 0, S::calculator, false},
    {39, 39, R::reportToHost, 0, S::commandPrompt, false},
    {40, 40, R::reportToHost, 0, S::nextProfile, false},
    {41, 52, R::reportToHost, 0, S::macro, false},
    {53, kMax, R::none, 0, S::none, false},
};

constexpr bool tableCoversEveryCode()
{
    if (kTable[0].first != kMin)
        return false;
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        if (kTable[i].first != kTable[i - 1].last + 1 || kTable[i].last < kTable[i].first)
            return false;
    }
    return kTable[std::size(kTable) - 1].last == kMax;
}
static_assert(tableCoversEveryCode());

std::optional<std::uint8_t> deviceCodeOf(const Row& row, FunctionCode code)
{
    switch (row.rule) {
    case R::none:
        return std::nullopt;
    case R::same:
        return static_cast<std::uint8_t>(code);
    case R::minus4:
        return static_cast<std::uint8_t>(code - 4);
    case R::minus8:
        return static_cast<std::uint8_t>(code - 8);
    case R::reportToHost:
        return kReportToHostCode;
    }
    return std::nullopt;
}

const Row& rowOf(FunctionCode code)
{
    for (const Row& row : kTable) {
        if (code >= row.first && code <= row.last)
            return row;
    }
    return kTable[0]; // unreachable: the table covers every code
}

} // namespace

FunctionInfo functionInfo(FunctionCode code)
{
    const Row& row = rowOf(code);
    if (row.refused) {
        FunctionInfo info = functionInfo(kRefusedReplacement);
        info.refused = true;
        return info;
    }
    return FunctionInfo{deviceCodeOf(row, code), row.dpiRole, row.software, false};
}

} // namespace virevur
