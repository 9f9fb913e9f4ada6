#include "ui/win32/Win32Pictures.h"

#include <wincodec.h>

#include <cstring>

namespace virevur
{

namespace
{

template <typename T> struct ComRelease {
    void operator()(T* p) const
    {
        if (p)
            p->Release();
    }
};
template <typename T> using ComPtr = std::unique_ptr<T, ComRelease<T>>;

IWICImagingFactory* imagingFactory()
{
    // One factory for the window thread's life; COM ends with the process.
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&made))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return made;
    }();
    return factory;
}

} // namespace

std::optional<DecodedPixels> decodePicture(const std::filesystem::path& path)
{
    IWICImagingFactory* factory = imagingFactory();
    if (!factory)
        return std::nullopt;
    IWICBitmapDecoder* rawDecoder = nullptr;
    if (FAILED(factory->CreateDecoderFromFilename(path.wstring().c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &rawDecoder)))
        return std::nullopt;
    ComPtr<IWICBitmapDecoder> decoder(rawDecoder);
    IWICBitmapFrameDecode* rawFrame = nullptr;
    if (FAILED(decoder->GetFrame(0, &rawFrame)))
        return std::nullopt;
    ComPtr<IWICBitmapFrameDecode> frame(rawFrame);
    IWICFormatConverter* rawConverter = nullptr;
    if (FAILED(factory->CreateFormatConverter(&rawConverter)))
        return std::nullopt;
    ComPtr<IWICFormatConverter> converter(rawConverter);
    // 32-bit BGR with an unused fourth byte: as a little-endian word 0x00RRGGBB, the layout of
    // a 32-bit DIB and of the mask rule's pixels.
    if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 16384 ||
        height > 16384)
        return std::nullopt;
    DecodedPixels decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.pixels.resize(static_cast<std::size_t>(width) * height);
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height,
                                     reinterpret_cast<BYTE*>(decoded.pixels.data()))))
        return std::nullopt;
    return decoded;
}

std::unique_ptr<GdiPicture> GdiPicture::fromPixels(const DecodedPixels& pixels)
{
    std::unique_ptr<GdiPicture> picture(new GdiPicture);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    picture->m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture->m_bitmap || !bits)
        return nullptr;
    std::memcpy(bits, pixels.pixels.data(), pixels.pixels.size() * sizeof(std::uint32_t));
    picture->m_dc = CreateCompatibleDC(nullptr);
    if (!picture->m_dc)
        return nullptr;
    picture->m_previous = SelectObject(picture->m_dc, picture->m_bitmap);
    picture->m_width = pixels.width;
    picture->m_height = pixels.height;
    return picture;
}

GdiPicture::~GdiPicture()
{
    if (m_dc) {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

const GdiPicture* Win32Pictures::picture(const std::string& fileName)
{
    auto found = m_pictures.find(fileName);
    if (found == m_pictures.end()) {
        std::unique_ptr<GdiPicture> picture;
        if (auto pixels = decodePicture(m_skinsDir / std::filesystem::u8path(fileName)))
            picture = GdiPicture::fromPixels(*pixels);
        found = m_pictures.emplace(fileName, std::move(picture)).first;
    }
    return found->second.get();
}

HRGN regionFromRects(const std::vector<MaskRect>& rects)
{
    // Region data: a header followed by the rectangles, in the y-then-x order maskShapeRects
    // gives them.
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(rects.size());
    header->nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bounds{0, 0, 0, 0};
    auto* out = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MaskRect& r = rects[i];
        out[i] = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
        if (i == 0)
            bounds = out[i];
        else
            UnionRect(&bounds, &bounds, &out[i]);
    }
    header->rcBound = bounds;
    if (rects.empty())
        return CreateRectRgn(0, 0, 0, 0);
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                           reinterpret_cast<const RGNDATA*>(data.data()));
}

std::optional<Win32MaskShape> buildMaskRegion(const std::filesystem::path& maskPath)
{
    const auto pixels = decodePicture(maskPath);
    if (!pixels)
        return std::nullopt;
    Win32MaskShape shape;
    shape.width = pixels->width;
    shape.height = pixels->height;
    shape.region = regionFromRects(
        maskShapeRects(pixels->pixels.data(), pixels->width, pixels->height, pixels->width));
    return shape;
}

} // namespace virevur
