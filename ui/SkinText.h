#pragma once

#include "ui/SkinLayout.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <string>

namespace virevur
{

// Skin texts are UTF-8.
inline QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text);
}

// Copies the entry's area from source to the same place on the painter's surface. Entries with
// an empty area and pictures that failed to decode leave the surface as it is.
void copyEntryArea(QPainter& painter, const SkinEntry* entry, const QImage& source);

// Draws the skinned windows' texts on a transparent background, placed the way the skins
// expect: centred in an entry's area, or 5 pixels in from its left edge, with halves of the
// free space cut toward zero as integer division does.
class TextDrawer
{
public:
    TextDrawer(QPainter& painter, const QFont& font);

    // Top-left corner of the text at (entry.x + (width - text width) / 2,
    // entry.y + (height - text height) / 2).
    void centred(const SkinEntry& entry, const QString& text, const QColor& colour);
    void leftAligned(const SkinEntry& entry, const QString& text, const QColor& colour);

private:
    int centredY(const SkinEntry& entry) const;
    void draw(int x, int y, const QString& text, const QColor& colour);

    QPainter& m_painter;
    QFontMetrics m_metrics;
};

} // namespace virevur
