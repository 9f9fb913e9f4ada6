#pragma once

#include "ui/MaskShapeRects.h"
#include "ui/PickerGeometry.h"
#include "ui/SkinLayout.h"

#include <QBitmap>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <unordered_map>
#include <utility>
#include <vector>

namespace virevur
{

// Decoded skin pictures. Each file is read from disk once per load of the skin: a paint takes the
// decoded picture without looking at the file again, since the window repaints all day (the
// prompt's blink) and a look at the disk on each paint would wake the disk for nothing. A
// missing or undecodable file is remembered as a null image the same way. clear() forgets
// everything, so the next load of the skin reads the files anew. Window thread.
class PictureCache
{
public:
    // The picture at path, or a null image when the file is missing or unreadable. The reference
    // stays valid until clear() (later calls for other paths never move it).
    const QImage& picture(const QString& path);
    void clear();

    // Starts decoding these pictures on a worker thread, so that they are ready without holding
    // up the start-up. The worker touches nothing but its own results; picture() of one of them
    // joins that worker first, and clear() and the destructor join them all. Each preload has a
    // worker of its own, so several decode side by side.
    void preload(QStringList paths);

    // How many times a file has been decoded since construction (for tests and benchmarks).
    int decodeCount() const { return m_decodeCount; }

    PictureCache() = default;
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

private:
    struct Entry {
        QImage image;
    };
    struct KeyHash {
        std::size_t operator()(const QString& key) const noexcept { return qHash(key); }
    };
    using Decoded = std::vector<std::pair<QString, QImage>>;
    struct Preload {
        QStringList paths;
        std::future<Decoded> decoded;
    };
    // Takes the pictures of the worker that decodes path into the cache (waits for it); all
    // workers' when path is empty.
    void joinPreload(const QString& path = QString());

    // Node-based, so references handed out survive later insertions.
    std::unordered_map<QString, Entry, KeyHash> m_entries;
    int m_decodeCount = 0;
    std::vector<Preload> m_preloads;
};

// The shape of a window from its mask picture: the rectangle (0, 0)–(width, height) minus every
// light pixel, so 101,101,101 is cut and 100,255,255 kept, built from maskShapeRects. A null
// image gives an empty region.
QRegion buildMaskShape(const QImage& mask);

// The region to hand to QWidget::setMask for a window shape. Qt takes an empty region for "no
// mask", which would show the whole window; an empty shape (an all-light mask) must show nothing
// and take no input, so it becomes one pixel outside the window, above its top-left corner.
QRegion windowMaskFor(const QRegion& shape);

// A mask file's shape together with its size. A missing or undecodable file gives valid = false,
// an empty region and size 0 × 0; callers then leave their window unshaped.
struct MaskShape {
    bool valid = false;
    QRegion region;
    int width = 0;
    int height = 0;
};
MaskShape buildMaskShape(const QString& maskPath);

// The main window's two regions from "main_mask.jpg": windowShape gives the outline;
// paintRegion is the area repainted on the advanced page: the same shape toggled (symmetric
// difference) with the macro-name field, the event list and the macro list in this order, so
// the three controls that lie on dark pixels are left out of it. The repeat-count field is not
// taken out.
struct MainWindowShape {
    bool valid = false;
    QRegion windowShape;
    QRegion paintRegion;
    int maskWidth = 0;
    int maskHeight = 0;
};
MainWindowShape buildMainWindowShape(const QImage& mask, const SkinLayout& layout);
MainWindowShape buildMainWindowShape(const QString& maskPath, const SkinLayout& layout);

// An edit or list rectangle of the skin as a QRect (left/top/right/bottom are half-open edges).
// An empty or inverted rectangle gives an empty QRect.
QRect toQRect(const SkinRect& rect);

// An entry's area as a QRect ([x, x + width) × [y, y + height)).
inline QRect toQRect(const SkinEntry& entry)
{
    return QRect(entry.x, entry.y, entry.width, entry.height);
}

// A picker's geometry from the size of its mask picture, and its rectangular window shape
// (0, 0)–(itemWidth, listHeight), empty when the list has no items.
inline PickerGeometry pickerGeometry(QSize maskSize, int bands, int itemCount)
{
    return pickerGeometry(maskSize.width(), maskSize.height(), bands, itemCount);
}
inline QRegion pickerShape(const PickerGeometry& geometry)
{
    return geometry.listHeight > 0 ? QRegion(0, 0, geometry.itemWidth, geometry.listHeight)
                                   : QRegion();
}

} // namespace virevur
