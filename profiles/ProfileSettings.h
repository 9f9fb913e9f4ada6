#pragma once

#include <array>
#include <cstdint>

namespace virevur
{

// Signed 32-bit code of a button's function (see device/FunctionCodes.h for the table).
using FunctionCode = std::int32_t;

// Number that selects a section of the profile store: 1 to 5 are the user's profiles, 6 the
// settings last uploaded to the mouse, 7 the section of exported profile files.
using ProfileSlot = std::int32_t;
inline constexpr ProfileSlot kAppliedSlot = 6;
inline constexpr ProfileSlot kExchangeSlot = 7;

inline constexpr int kButtonCount = 7;
inline constexpr int kDpiLevelCount = 4;

// One profile. Field names follow the keys of the profile store. Levels are counted from 0 in
// the accessors: dpiStep(0) is DPI_SET1. DPI steps: 0 = 3200, 1 = 1200, 2 = 1600, 3 = 2000,
// 4 = 2400 dots per inch.
struct ProfileSettings {
    FunctionCode K1 = 0, K2 = 0, K3 = 0, K4 = 0, K5 = 0, K6 = 0, K7 = 0;
    std::int32_t WHEEL_STATUS = 0;
    std::int32_t DPI_LEVEL = 0;
    std::uint8_t DPI_SET1 = 0, DPI_SET2 = 0, DPI_SET3 = 0, DPI_SET4 = 0;
    std::uint8_t DPI_SET_EN1 = 0, DPI_SET_EN2 = 0, DPI_SET_EN3 = 0, DPI_SET_EN4 = 0;
    std::uint8_t LED_STATUS = 0;

    // n = 1 to 7.
    FunctionCode& button(int n);
    FunctionCode button(int n) const;
    // j = 0 to 3.
    std::uint8_t& dpiStep(int j);
    std::uint8_t dpiStep(int j) const;
    std::uint8_t& dpiEnabled(int j);
    std::uint8_t dpiEnabled(int j) const;

    bool operator==(const ProfileSettings&) const = default;
};

// Values kept beside the working settings and never stored in the profile store.
struct SettingsCompanions {
    std::array<std::uint8_t, kDpiLevelCount> appliedDpi{}; // DPI steps last sent to the mouse
    std::uint8_t appliedLed = 0;                           // LED mode last sent to the mouse
    std::array<std::int32_t, kDpiLevelCount> dpiChoice{};  // 45 + 5 * j + step, per level
    std::array<std::int32_t, kButtonCount + 1>
        buttonDpiRole{}; // index 1..7; 2 cycle, 1 up, -1 down

    bool operator==(const SettingsCompanions&) const = default;
};

// Dots per inch that the window shows for a step; any step outside 0..4 shows as 1200.
int dpiForStep(int step);

} // namespace virevur
