#include "ui/win32/GdiPainter.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace virevur
{

std::wstring wideFromUtf8(std::string_view text)
{
    const std::u16string wide = utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

ComposeSurface::ComposeSurface(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap || !bits)
        return;
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc)
        return;
    m_previous = SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_width = width;
    m_height = height;
    std::fill(m_bits, m_bits + static_cast<std::size_t>(width) * height, 0u);
}

ComposeSurface::~ComposeSurface()
{
    if (m_dc) {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

std::uint32_t ComposeSurface::pixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    GdiFlush();
    return m_bits[static_cast<std::size_t>(y) * m_width + x] & 0xFFFFFFu;
}

void ComposeSurface::clear()
{
    if (m_dc)
        PatBlt(m_dc, 0, 0, m_width, m_height, BLACKNESS);
}

void ComposeSurface::present(HDC target) const
{
    if (m_dc)
        BitBlt(target, 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY);
}

namespace
{

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool faceInstalled(HDC dc, const std::wstring& face)
{
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

} // namespace

std::wstring installedFace(const std::vector<std::wstring>& faces)
{
    HDC screen = GetDC(nullptr);
    std::wstring chosen;
    for (const std::wstring& face : faces) {
        if (faceInstalled(screen, face)) {
            chosen = face;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return chosen;
}

HFONT createSkinFont(const std::vector<std::wstring>& faces, int points)
{
    std::wstring face = installedFace(faces);
    if (face.empty() && !faces.empty())
        face = faces.front();
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

const std::vector<std::wstring>& mainWindowFaces()
{
    static const std::vector<std::wstring> faces{L"Microsoft YaHei",
                                                 L"微软雅黑",
                                                 L"SimSun",
                                                 L"宋体",
                                                 L"Noto Sans CJK SC",
                                                 L"Noto Sans SC",
                                                 L"Source Han Sans SC",
                                                 L"WenQuanYi Micro Hei",
                                                 L"Droid Sans Fallback"};
    return faces;
}

const std::vector<std::wstring>& warningFaces()
{
    static const std::vector<std::wstring> faces = [] {
        std::vector<std::wstring> list{L"Consolas"};
        // Consolas has no Chinese glyphs; where it is missing, a CJK face shows the texts.
        if (installedFace(list).empty())
            list = mainWindowFaces();
        return list;
    }();
    return faces;
}

void runPaintPlan(ComposeSurface& surface, Win32Pictures& pictures, const PaintPlan& plan,
                  HFONT font)
{
    if (!surface.valid())
        return;
    HDC dc = surface.dc();
    for (const PictureCopy& copy : plan.copies) {
        const GdiPicture* picture = pictures.picture(copy.picture);
        if (!picture)
            continue;
        int sx = copy.wholePicture ? 0 : copy.sourceX;
        int sy = copy.wholePicture ? 0 : copy.sourceY;
        int w = copy.wholePicture ? picture->width() : copy.width;
        int h = copy.wholePicture ? picture->height() : copy.height;
        int x = copy.x, y = copy.y;
        // Only what the picture holds is copied: cut the rectangle to the picture.
        if (sx < 0) {
            x -= sx;
            w += sx;
            sx = 0;
        }
        if (sy < 0) {
            y -= sy;
            h += sy;
            sy = 0;
        }
        w = std::min(w, picture->width() - sx);
        h = std::min(h, picture->height() - sy);
        if (w <= 0 || h <= 0)
            continue;
        BitBlt(dc, x, y, w, h, picture->dc(), sx, sy, SRCCOPY);
    }
    if (plan.texts.empty())
        return;
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    for (const TextPlacement& text : plan.texts) {
        const std::wstring wide = wideFromUtf8(text.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        SetTextColor(dc, RGB(text.colour.red, text.colour.green, text.colour.blue));
        TextOutW(dc, text.left(size.cx), text.top(metrics.tmHeight), wide.c_str(),
                 static_cast<int>(wide.size()));
    }
    SelectObject(dc, previousFont);
}

} // namespace virevur
