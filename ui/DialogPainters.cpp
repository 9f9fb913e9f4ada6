#include "ui/DialogPainters.h"

#include "ui/MainPainter.h"
#include "ui/SkinText.h"

#include <QPainter>

namespace virevur
{

namespace
{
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
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        items.push_back(text.toStdString());
    QImage surface = blackSurface(QSize(geometry.itemWidth, geometry.listHeight));
    QPainter painter(&surface);
    runPaintPlan(painter, pictures, planPickerList(names, geometry, hover, held, items), font);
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
    runPaintPlan(painter, pictures, planWarning(entries, size.width(), size.height(), hover), font);
    painter.end();
    return surface;
}

} // namespace virevur
