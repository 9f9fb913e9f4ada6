#pragma once

// The program's icon, in the sizes a desktop's icon theme asks for.

#include <QImage>

namespace skingen
{

// Square sizes, in pixels, of the icons installed under share/icons/hicolor/<n>x<n>/apps.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon at size × size pixels, transparent around the rounded tile: a mouse in the skin's
// accent colour on the skin's window colour, its wheel lit.
QImage paintProgramIcon(int size);

} // namespace skingen
