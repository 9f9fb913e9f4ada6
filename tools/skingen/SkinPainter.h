#pragma once

// Draws every picture of the default skin with QPainter, from the layout table.

#include "SkinDesign.h"

#include <QImage>

namespace skingen
{

// The three pictures of a screen: plain, pointed at, selected or pressed.
enum class State { Normal, Over, Down };

QImage paintMainPage(State state);
QImage paintAdvancedPage(State state);
// ledColour: what the LED preview shows in this picture (the colour page's three state pictures
// double as the preview colours of DPI levels 1–3).
QImage paintColorPage(State state, const QColor& led, bool ledLit);
QImage paintWarning(State state);
// A picker list: main (10 bands, items 7–10 open groups) or sub (12 bands).
QImage paintPicker(State state, bool subPicker);
QImage paintKnob();

// Window masks: black inside the outline, white outside.
QImage paintMainMask();
QImage paintWarningMask();
QImage paintPickerMask(bool subPicker);

} // namespace skingen
