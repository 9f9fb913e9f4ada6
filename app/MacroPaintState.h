#pragma once

#include "ui/MainPaintState.h"

namespace virevur
{

class MacroEditor;
class MacroTable;

// The macro part of one paint of the main window, for either toolkit's program: the names shown
// for macro codes (all twelve slots), how many macros are in use, the current macro's repeat
// mode (left as it was when no slot is current), whether a recording runs and the presses and
// releases of the macro the editor shows. Window thread, where the table and the editor live.
void fillMacroState(MainPaintState& state, const MacroTable& macros, bool recording,
                    const MacroEditor& editor);

} // namespace virevur
