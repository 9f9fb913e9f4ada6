#include "ui/SkinText.h"

#include <map>

namespace virevur
{

void runPaintPlan(QPainter& painter, PictureSource& pictures, const PaintPlan& plan,
                  const QFont& font)
{
    // The source's reference lasts only until its next call: keep a (shared) copy of each.
    std::map<std::string, QImage> taken;
    auto picture = [&](const std::string& name) -> const QImage& {
        auto found = taken.find(name);
        if (found == taken.end())
            found = taken.emplace(name, pictures.picture(QString::fromStdString(name))).first;
        return found->second;
    };
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const PictureCopy& copy : plan.copies) {
        const QImage& source = picture(copy.picture);
        if (source.isNull())
            continue;
        if (copy.wholePicture)
            painter.drawImage(QPoint(copy.x, copy.y), source);
        else
            painter.drawImage(QRect(copy.x, copy.y, copy.width, copy.height), source,
                              QRect(copy.sourceX, copy.sourceY, copy.width, copy.height));
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const TextPlacement& text : plan.texts) {
        const QString string = fromUtf8(text.text);
        painter.setPen(QColor(text.colour.red, text.colour.green, text.colour.blue));
        const int x = text.left(metrics.horizontalAdvance(string));
        const int y = text.top(metrics.height());
        painter.drawText(QPoint(x, y + metrics.ascent()), string);
    }
}

} // namespace virevur
