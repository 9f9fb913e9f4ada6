#pragma once

#include "ui/PaintPlan.h"
#include "ui/win32/Win32Pictures.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// UTF-8 text as the wide text of the Win32 calls.
std::wstring wideFromUtf8(std::string_view text);

// An off-screen surface of a fixed size (a 32-bit DIB section in a memory device context of its
// own), black when made: the page is composed here and reaches the window in one BitBlt.
class ComposeSurface
{
public:
    ComposeSurface(int width, int height);
    ~ComposeSurface();
    ComposeSurface(const ComposeSurface&) = delete;
    ComposeSurface& operator=(const ComposeSurface&) = delete;

    bool valid() const { return m_dc != nullptr; }
    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pixel at (x, y) as 0x00RRGGBB (for tests and screenshots).
    std::uint32_t pixel(int x, int y) const;
    // Copies the whole surface onto the target at (0, 0).
    void present(HDC target) const;
    // Black again, as made.
    void clear();

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// The first of the faces that is installed, at that point size for the screen; when none is, the
// system's choice for the first face. The Chinese texts need a face that has their glyphs: Wine's
// default faces show boxes for them.
HFONT createSkinFont(const std::vector<std::wstring>& faces, int points);
// The face of createSkinFont's choice (empty when none of them is installed).
std::wstring installedFace(const std::vector<std::wstring>& faces);

// The faces of the main window and the pickers ("Microsoft YaHei", then other CJK faces), and of
// the left-button warning ("Consolas", then the same CJK faces for its Chinese texts).
const std::vector<std::wstring>& mainWindowFaces();
const std::vector<std::wstring>& warningFaces();

// Carries out a paint plan on the surface: the copies opaque and unscaled, in order, each cut
// to its picture and a missing picture skipped; then the texts on a transparent background in
// the font.
void runPaintPlan(ComposeSurface& surface, Win32Pictures& pictures, const PaintPlan& plan,
                  HFONT font);

} // namespace virevur
