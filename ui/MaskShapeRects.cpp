#include "ui/MaskShapeRects.h"

#include <utility>

namespace virevur
{

std::vector<MaskRect> maskShapeRects(const std::uint32_t* pixels, int width, int height,
                                     std::ptrdiff_t rowStride)
{
    std::vector<MaskRect> rects;
    if (!pixels || width <= 0 || height <= 0)
        return rects;
    std::vector<std::pair<int, int>> bandRuns; // [start, end) of the open band
    std::vector<std::pair<int, int>> rowRuns;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto& [start, end] : bandRuns)
            rects.push_back({start, bandTop, end - start, bottom - bandTop});
    };
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rowStride;
        rowRuns.clear();
        int x = 0;
        while (x < width) {
            while (x < width && isLightMaskPixel(row[x]))
                ++x;
            if (x == width)
                break;
            const int start = x;
            while (x < width && !isLightMaskPixel(row[x]))
                ++x;
            rowRuns.emplace_back(start, x);
        }
        if (y == 0 || rowRuns != bandRuns) {
            closeBand(y);
            bandRuns.swap(rowRuns);
            bandTop = y;
        }
    }
    closeBand(height);
    return rects;
}

} // namespace virevur
