#include "ui/SkinImages.h"

#include <QImageReader>

#include <vector>

namespace virevur
{

namespace
{

QImage decodePicture(const QString& path)
{
    QImageReader reader(path);
    // Skin pictures are drawn pixel for pixel; EXIF rotation of a JPEG must not turn them.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    // One pixel format for every picture keeps copies between pictures plain memory copies.
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

PictureCache::~PictureCache()
{
    joinPreload();
}

const QImage& PictureCache::picture(const QString& path)
{
    if (!m_preloads.empty())
        joinPreload(path);
    const auto found = m_entries.find(path);
    if (found != m_entries.end())
        return found->second.image;

    ++m_decodeCount;
    return m_entries[path].image = decodePicture(path);
}

void PictureCache::preload(QStringList paths)
{
    auto decoded = std::async(std::launch::async, [paths] {
        Decoded pictures;
        for (const QString& path : paths)
            pictures.emplace_back(path, decodePicture(path));
        return pictures;
    });
    m_preloads.push_back({std::move(paths), std::move(decoded)});
}

void PictureCache::joinPreload(const QString& path)
{
    for (auto preload = m_preloads.begin(); preload != m_preloads.end();) {
        if (!path.isEmpty() && !preload->paths.contains(path)) {
            ++preload;
            continue;
        }
        for (auto& [decodedPath, image] : preload->decoded.get()) {
            ++m_decodeCount;
            // A picture the cache holds already keeps its first decode.
            m_entries.try_emplace(decodedPath, Entry{std::move(image)});
        }
        preload = m_preloads.erase(preload);
    }
}

void PictureCache::clear()
{
    joinPreload();
    m_entries.clear();
}

QRegion buildMaskShape(const QImage& mask)
{
    if (mask.isNull())
        return {};
    const QImage image =
        mask.format() == QImage::Format_RGB32 || mask.format() == QImage::Format_ARGB32
            ? mask
            : mask.convertToFormat(QImage::Format_RGB32);
    const std::vector<MaskRect> runs =
        maskShapeRects(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
                       image.height(), image.bytesPerLine() / 4);
    std::vector<QRect> rects;
    rects.reserve(runs.size());
    for (const MaskRect& r : runs)
        rects.emplace_back(r.x, r.y, r.width, r.height);
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion windowMaskFor(const QRegion& shape)
{
    return shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape;
}

MaskShape buildMaskShape(const QString& maskPath)
{
    QImageReader reader(maskPath);
    reader.setAutoTransform(false);
    const QImage mask = reader.read();
    MaskShape shape;
    if (mask.isNull())
        return shape;
    shape.valid = true;
    shape.region = buildMaskShape(mask);
    shape.width = mask.width();
    shape.height = mask.height();
    return shape;
}

QRect toQRect(const SkinRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return {};
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

MainWindowShape buildMainWindowShape(const QImage& mask, const SkinLayout& layout)
{
    MainWindowShape shape;
    if (mask.isNull())
        return shape;
    shape.valid = true;
    shape.maskWidth = mask.width();
    shape.maskHeight = mask.height();
    shape.windowShape = buildMaskShape(mask);
    shape.paintRegion = shape.windowShape;
    for (const SkinRect* rect :
         {&layout.macroNameEditRect, &layout.eventListRect, &layout.macroListRect})
        shape.paintRegion = shape.paintRegion.xored(QRegion(toQRect(*rect)));
    return shape;
}

MainWindowShape buildMainWindowShape(const QString& maskPath, const SkinLayout& layout)
{
    QImageReader reader(maskPath);
    reader.setAutoTransform(false);
    return buildMainWindowShape(reader.read(), layout);
}

} // namespace virevur
