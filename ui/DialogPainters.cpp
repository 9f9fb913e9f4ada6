#include "ui/DialogPainters.h"

#include "ui/MainPainter.h"
#include "ui/SkinText.h"

#include <QPainter>

namespace virevur
{

namespace
{
const QColor kItemColour(255, 255, 255);
const QColor kPointedItemColour(255, 0, 0);
const QColor kWarningTextColour(255, 0, 0);

QImage blackSurface(QSize size)
{
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::black);
    return surface;
}
} // namespace

QFont pickerFont()
{
    return mainWindowFont();
}

QFont warningFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    return font;
}

QImage paintPickerList(PictureSource& pictures, const PickerPictures& names,
                       const PickerGeometry& geometry, int hover, bool held,
                       const QStringList& texts, const QFont& font)
{
    if (geometry.itemWidth <= 0 || geometry.listHeight <= 0)
        return {};
    QImage surface = blackSurface(QSize(geometry.itemWidth, geometry.listHeight));
    QPainter painter(&surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    {
        const QImage normal = pictures.picture(QString::fromLatin1(names.normal));
        if (!normal.isNull())
            painter.drawImage(QPoint(0, 0), normal);
    }
    const int h = geometry.itemHeight;
    if (hover != 255) {
        const QImage state = pictures.picture(QString::fromLatin1(held ? names.down : names.over));
        const SkinEntry band{0, (hover - 1) * h, geometry.itemWidth, h, {}};
        copyEntryArea(painter, &band, state);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TextDrawer text(painter, font);
    for (int i = 1; i <= texts.size(); ++i) {
        const SkinEntry band{0, (i - 1) * h, geometry.itemWidth, h, {}};
        text.centred(band, texts[i - 1], i == hover ? kPointedItemColour : kItemColour);
    }
    painter.end();
    return surface;
}

QImage paintWarningDialog(PictureSource& pictures, const std::array<SkinEntry, 3>& entries,
                          QSize size, int hover, const QFont& font)
{
    if (size.isEmpty())
        return {};
    QImage surface = blackSurface(size);
    QPainter painter(&surface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    {
        const QImage normal = pictures.picture(QStringLiteral("warning_normal.jpg"));
        if (!normal.isNull())
            painter.drawImage(QPoint(0, 0), normal, QRect(QPoint(0, 0), size));
    }
    if (hover == 1 || hover == 2) {
        const QImage over = pictures.picture(QStringLiteral("warning_over.jpg"));
        copyEntryArea(painter, &entries[static_cast<std::size_t>(hover - 1)], over);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TextDrawer text(painter, font);
    for (const SkinEntry& entry : entries)
        text.centred(entry, fromUtf8(entry.text), kWarningTextColour);
    painter.end();
    return surface;
}

} // namespace virevur
