#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace virevur
{

// One line of a "BUTTONPOS" section. The area is the half-open rectangle
// [x, x + width) × [y, y + height); text is UTF-8.
struct SkinEntry {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::string text;

    bool contains(int px, int py) const
    {
        return x <= px && px < x + width && y <= py && py < y + height;
    }
};

// One line of an "EDIT" or "MACRODISPLAY" section, as left/top/right/bottom client pixels.
struct SkinRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Everything the four skin definition files say; read once at start-up, read-only afterwards.
struct SkinLayout {
    std::array<SkinEntry, 80> mainEntries;
    std::array<std::string, 55> functionNames; // indexed by FunctionCode; [0] stays empty
    std::array<SkinEntry, 12> colorEntries;
    std::array<SkinEntry, 14> advancedEntries;
    SkinRect repeatCountEditRect;
    SkinRect macroNameEditRect;
    SkinRect macroListRect;
    SkinRect eventListRect;
    std::array<SkinEntry, 3> warningEntries;
};

} // namespace virevur
