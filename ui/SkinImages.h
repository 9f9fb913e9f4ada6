#pragma once

#include <QBitmap>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>

namespace virevur {

// Decoded skin pictures. A replaced picture file shows at the next paint (the cache key holds the
// file's size and modification time), but an unchanged file is never decoded twice. Window thread.
class PictureCache {
public:
    // The picture at path, or a null image when the file is missing or unreadable.
    const QImage& picture(const QString& path);
    void clear();

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        QImage image;
    };
    QHash<QString, Entry> m_entries;
};

// The shape of a window from its mask picture: a pixel belongs to the window unless all three of
// its colour channels are above 100 (so 101,101,101 is cut and 100,255,255 kept). Built from runs
// of dark pixels per row, not one region operation per pixel.
QRegion buildMaskShape(const QImage& mask);

} // namespace virevur
