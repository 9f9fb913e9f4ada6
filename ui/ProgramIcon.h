#pragma once

#include <QIcon>

namespace virevur
{

// The program's icon in every size the executable carries (16 to 256 pixels): the window's
// icon, the application's, the about box's and the tray's.
QIcon programIcon();

} // namespace virevur
