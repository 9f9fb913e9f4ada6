#pragma once

#include "ui/PaintPlan.h"
#include "ui/PickerGeometry.h"
#include "ui/PictureSource.h"
#include "ui/SkinLayout.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <array>

namespace virevur
{

// The font of the picker lists: the main window's ("宋体", 10 points).
QFont pickerFont();
// The font of the left-button warning: "Consolas", 10 points; where it is not installed, font
// matching takes an installed monospace face, and a CJK face for the Chinese texts.
QFont warningFont();

// One picker list as its window shows it (itemWidth × listHeight pixels): the normal picture,
// the band of the hovered item (1-based; 255 for none) copied from the pressed picture while the
// button is held, else from the pointed-at picture, and item i's text (texts[i - 1]) centred in
// its band, red for the hovered item and white for the others. A list without items is a null
// image. Window thread.
QImage paintPickerList(PictureSource& pictures, const PickerPictures& names,
                       const PickerGeometry& geometry, int hover, bool held,
                       const QStringList& texts, const QFont& font);

// The left-button warning as its window shows it (size pixels): the normal picture, the area of
// the hovered entry (hover 1: entry 0, 2: entry 1) from the pointed-at picture, and the three
// entries' texts centred in their areas, all red. Window thread.
QImage paintWarningDialog(PictureSource& pictures, const std::array<SkinEntry, 3>& entries,
                          QSize size, int hover, const QFont& font);

} // namespace virevur
