#include "ui/ProgramIcon.h"

namespace virevur
{

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/virevur.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace virevur
