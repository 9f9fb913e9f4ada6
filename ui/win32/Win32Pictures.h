#pragma once

#include "ui/MaskShapeRects.h"

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace virevur
{

// A picture decoded into 32-bit pixels (0x00RRGGBB words, rows top-down, no padding).
struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes a JPEG or BMP file (any format the imaging component reads) through WIC. Nothing when
// the file is missing or cannot be decoded. The calling thread must have COM initialised.
std::optional<DecodedPixels> decodePicture(const std::filesystem::path& path);

// A decoded picture as a GDI bitmap (a top-down DIB section) selected into a memory device
// context of its own, ready to be copied from with BitBlt.
class GdiPicture
{
public:
    static std::unique_ptr<GdiPicture> fromPixels(const DecodedPixels& pixels);
    ~GdiPicture();
    GdiPicture(const GdiPicture&) = delete;
    GdiPicture& operator=(const GdiPicture&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    GdiPicture() = default;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// The skin's pictures by file name. Each file is decoded once per load of the skin, as the Qt
// window's cache does: the window repaints all day (the prompt's blink) and should not go to the
// disk each time. A missing or undecodable file is remembered as missing. Window thread.
class Win32Pictures
{
public:
    explicit Win32Pictures(std::filesystem::path skinsDir) : m_skinsDir(std::move(skinsDir)) {}

    // nullptr when the picture is missing or cannot be decoded.
    const GdiPicture* picture(const std::string& fileName);
    void clear() { m_pictures.clear(); }
    const std::filesystem::path& skinsDir() const { return m_skinsDir; }

private:
    std::filesystem::path m_skinsDir;
    std::map<std::string, std::unique_ptr<GdiPicture>> m_pictures;
};

// The window shape of a mask picture (the mask rule of maskShapeRects) as a GDI region, and
// the mask's size. Nothing when the mask cannot be decoded; an all-light mask gives an empty
// region (a window shaped by it shows nothing).
struct Win32MaskShape {
    HRGN region = nullptr; // owned by the caller (or handed to SetWindowRgn)
    int width = 0;
    int height = 0;
};
std::optional<Win32MaskShape> buildMaskRegion(const std::filesystem::path& maskPath);

// A region of exactly these rectangles (empty for none). The caller owns it.
HRGN regionFromRects(const std::vector<MaskRect>& rects);

} // namespace virevur
