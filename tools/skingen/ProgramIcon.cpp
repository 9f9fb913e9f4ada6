#include "ProgramIcon.h"

#include "SkinDesign.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace skingen
{

QImage paintProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit square, scaled to the size.
    p.scale(size / 256.0, size / 256.0);

    // The tile: the window's colour, a faint accent rim.
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, palette::card);
    tile.setColorAt(1, palette::window);
    p.setPen(QPen(palette::accentDark, 6));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);

    // The mouse: a rounded body split into two buttons, the wheel between them.
    const QRectF body(70, 34, 116, 188);
    QPainterPath outline;
    outline.addRoundedRect(body, 58, 58);
    QLinearGradient shell(body.topLeft(), body.bottomRight());
    shell.setColorAt(0, palette::accent);
    shell.setColorAt(1, palette::accentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(shell);
    p.drawPath(outline);

    p.setPen(QPen(palette::window, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(128, 40), QPointF(128, 106));
    p.drawLine(QPointF(74, 106), QPointF(182, 106));

    p.setPen(QPen(palette::window, 5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(116, 56, 24, 40), 12, 12);
    p.end();
    return image;
}

} // namespace skingen
