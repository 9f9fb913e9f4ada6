#pragma once

// The layout of the small test skin, without pictures (plain C++): every entry is a 20 × 20
// cell of a 10-column grid.

#include "ui/SkinLayout.h"

#include <string>

namespace virevur::test
{

inline constexpr int kCell = 20;

inline SkinEntry cellEntry(int cell)
{
    SkinEntry entry;
    entry.x = (cell % 10) * kCell;
    entry.y = (cell / 10) * kCell;
    entry.width = kCell;
    entry.height = kCell;
    return entry;
}

// Main entry i in cell i; colour entries in cells 20.., advanced entries in cells 40.. (they
// belong to other pages, so sharing cells with main-page-only entries is what real skins do).
inline SkinLayout tinyLayout()
{
    SkinLayout layout;
    for (int i = 0; i < 80; ++i)
        layout.mainEntries[static_cast<std::size_t>(i)] = cellEntry(i);
    for (int j = 0; j < 12; ++j)
        layout.colorEntries[static_cast<std::size_t>(j)] = cellEntry(20 + j);
    for (int j = 0; j < 14; ++j)
        layout.advancedEntries[static_cast<std::size_t>(j)] = cellEntry(40 + j);
    for (int c = 1; c < 55; ++c)
        layout.functionNames[static_cast<std::size_t>(c)] = "fn" + std::to_string(c);
    return layout;
}

} // namespace virevur::test
