#include "ui/SkinText.h"

namespace virevur
{

void copyEntryArea(QPainter& painter, const SkinEntry* entry, const QImage& source)
{
    if (!entry || entry->width <= 0 || entry->height <= 0 || source.isNull())
        return;
    const QRect area(entry->x, entry->y, entry->width, entry->height);
    painter.drawImage(area, source, area);
}

TextDrawer::TextDrawer(QPainter& painter, const QFont& font) : m_painter(painter), m_metrics(font)
{
    m_painter.setFont(font);
}

void TextDrawer::centred(const SkinEntry& entry, const QString& text, const QColor& colour)
{
    if (text.isEmpty())
        return;
    const int width = m_metrics.horizontalAdvance(text);
    const int x = entry.x + (entry.width - width) / 2;
    draw(x, centredY(entry), text, colour);
}

void TextDrawer::leftAligned(const SkinEntry& entry, const QString& text, const QColor& colour)
{
    if (text.isEmpty())
        return;
    draw(entry.x + 5, centredY(entry), text, colour);
}

int TextDrawer::centredY(const SkinEntry& entry) const
{
    return entry.y + (entry.height - m_metrics.height()) / 2;
}

void TextDrawer::draw(int x, int y, const QString& text, const QColor& colour)
{
    m_painter.setPen(colour);
    m_painter.drawText(QPoint(x, y + m_metrics.ascent()), text);
}

} // namespace virevur
