#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace virevur
{

// The dark-pixel rule of window masks: a pixel is light (cut out of the shape) when its red,
// green and blue values are all above 100; any channel at 100 or below keeps it. Pixels are
// 0xAARRGGBB words, as both Qt's 32-bit images and Windows' 32-bit DIBs hold them in memory.
inline bool isLightMaskPixel(std::uint32_t pixel)
{
    return ((pixel >> 16) & 0xFFu) > 100 && ((pixel >> 8) & 0xFFu) > 100 && (pixel & 0xFFu) > 100;
}

struct MaskRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const MaskRect&) const = default;
};

// The shape of a window from its mask picture as rectangles: the picture's rectangle minus every
// light pixel. Each row is cut into runs of dark pixels and consecutive rows with the same runs
// form one band, so the rectangles come out sorted by y then x, never overlapping and never
// touching sideways (the form both Qt's regions and Windows' region data take as they are).
// rowStride is the distance between rows in pixels. Plain C++, any thread.
std::vector<MaskRect> maskShapeRects(const std::uint32_t* pixels, int width, int height,
                                     std::ptrdiff_t rowStride);

} // namespace virevur
