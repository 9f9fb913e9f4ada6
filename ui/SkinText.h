#pragma once

#include "ui/PaintPlan.h"
#include "ui/PictureSource.h"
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

// Carries out a paint plan on the painter's surface: the copies opaque, in order, then the texts
// on a transparent background in the font. Each picture is taken from the source once per plan.
void runPaintPlan(QPainter& painter, PictureSource& pictures, const PaintPlan& plan,
                  const QFont& font);

} // namespace virevur
