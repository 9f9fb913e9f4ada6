#pragma once

// Composes what the program will show from the generated pictures, for looking at the skin
// without running the program: one preview per page with texts and typical selections.

#include <QImage>
#include <QString>

namespace skingen
{

// Reads the pictures from skinsDir. page: 0 main, 1 advanced, 2 colour, 3 warning, 4 pickers.
QImage composePreview(const QString& skinsDir, int page);

} // namespace skingen
