#pragma once

#include "profiles/ProfileSettings.h"

#include <array>

namespace virevur::test
{

// Factory profile 1: the baseline that tests copy and change.
inline ProfileSettings factoryProfile()
{
    ProfileSettings p;
    p.K1 = 1, p.K2 = 3, p.K3 = 2, p.K4 = 17, p.K5 = 18, p.K6 = 5, p.K7 = 4;
    p.DPI_SET1 = 1, p.DPI_SET2 = 2, p.DPI_SET3 = 4, p.DPI_SET4 = 0;
    p.DPI_SET_EN1 = p.DPI_SET_EN2 = p.DPI_SET_EN3 = p.DPI_SET_EN4 = 1;
    return p;
}

inline ProfileSettings withButtons(ProfileSettings p, std::array<FunctionCode, 7> codes)
{
    for (int n = 1; n <= kButtonCount; ++n)
        p.button(n) = codes[n - 1];
    return p;
}

inline ProfileSettings withLevels(ProfileSettings p, std::array<int, 4> enabled, int level)
{
    for (int j = 0; j < kDpiLevelCount; ++j)
        p.dpiEnabled(j) = static_cast<std::uint8_t>(enabled[j]);
    p.DPI_LEVEL = level;
    return p;
}

} // namespace virevur::test
