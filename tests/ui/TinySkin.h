#pragma once

// A small skin built in memory: every entry is a 20 × 20 cell of a 10-column grid, and each
// picture is one flat colour, so a pixel tells which picture it was copied from.

#include "tests/ui/TinyLayout.h"
#include "ui/PictureSource.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace virevur::test
{

inline const QSize kMaskSize(10 * kCell, 8 * kCell);

// Top-left pixel of a cell: texts are centred or start 5 pixels in, so the corner keeps the
// picture's colour.
inline QPoint cellCorner(int cell)
{
    return {(cell % 10) * kCell + 1, (cell / 10) * kCell + 1};
}

// Pixels of exactly this colour inside the area.
inline int countPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) &&
                (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
    return count;
}

struct FlatPictures : PictureSource {
    FlatPictures()
    {
        const std::pair<const char*, QRgb> colours[] = {
            {"main_normal.jpg", qRgb(10, 10, 10)},
            {"main_over.jpg", qRgb(20, 20, 120)},
            {"main_down.jpg", qRgb(30, 130, 30)},
            {"advanced_normal.jpg", qRgb(40, 40, 40)},
            {"advanced_over.jpg", qRgb(50, 50, 150)},
            {"advanced_down.jpg", qRgb(60, 160, 60)},
            {"color_normal_pink.jpg", qRgb(200, 100, 150)},
            {"color_over_red.jpg", qRgb(220, 0, 0)},
            {"color_down_purple.jpg", qRgb(120, 0, 120)},
            {"color_over_blue.jpg", qRgb(0, 0, 250)},
            {"color_normal_gray.jpg", qRgb(90, 90, 90)},
            {"dpi_slider.jpg", qRgb(250, 250, 0)},
        };
        for (const auto& [name, colour] : colours) {
            QImage image(kMaskSize, QImage::Format_RGB32);
            image.fill(colour);
            images.insert(QString::fromLatin1(name), image);
        }
    }

    const QImage& picture(const QString& fileName) override
    {
        ++requests[fileName];
        auto it = images.find(fileName);
        return it == images.end() ? missing : *it;
    }

    QRgb colour(const char* name) const
    {
        return images.value(QString::fromLatin1(name)).pixel(0, 0);
    }

    QHash<QString, QImage> images;
    QHash<QString, int> requests;
    QImage missing;
};

} // namespace virevur::test
