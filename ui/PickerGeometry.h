#pragma once

namespace virevur
{

// Geometry of a function picker list, taken from its mask picture: items are bands of the
// mask's width and of the mask's height divided by the band count (10 for the main picker, 12
// for the sub-picker); the list is itemCount bands plus one pixel row, or nothing when there are
// no items. Pickers are rectangular: only the mask's size is used. Plain C++, any thread.
struct PickerGeometry {
    int itemWidth = 0;
    int itemHeight = 0;
    int listHeight = 0;

    // The 1-based band under the point among bands 1 … lastBand, or 255 for none (right and
    // bottom edges excluded).
    int bandAt(int x, int y, int lastBand) const
    {
        if (itemHeight <= 0 || x < 0 || x >= itemWidth || y < 0)
            return 255;
        const int band = y / itemHeight + 1;
        return band <= lastBand ? band : 255;
    }
};

inline constexpr int kMainPickerBands = 10;
inline constexpr int kSubPickerBands = 12;

// A mask of maskWidth × maskHeight pixels cut into `bands` bands, of which itemCount are items.
// An empty mask gives a zero geometry (no band is ever hit).
inline PickerGeometry pickerGeometry(int maskWidth, int maskHeight, int bands, int itemCount)
{
    PickerGeometry geometry;
    if (maskWidth <= 0 || maskHeight <= 0 || bands <= 0)
        return geometry;
    geometry.itemWidth = maskWidth;
    geometry.itemHeight = maskHeight / bands;
    geometry.listHeight = itemCount > 0 ? itemCount * geometry.itemHeight + 1 : 0;
    return geometry;
}

} // namespace virevur
