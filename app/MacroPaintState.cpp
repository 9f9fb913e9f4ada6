#include "app/MacroPaintState.h"

#include "macros/MacroEditor.h"
#include "macros/MacroTable.h"
#include "platform/Unicode.h"

namespace virevur
{

void fillMacroState(MainPaintState& state, const MacroTable& macros, bool recording,
                    const MacroEditor& editor)
{
    for (int slot = 0; slot < kMacroSlotCount; ++slot)
        state.macroNames[static_cast<std::size_t>(slot)] = utf16ToUtf8(macros.record(slot).name());
    state.macroCount = macros.macroCount();
    const int current = macros.currentMacro();
    if (current >= 0 && current < kMacroSlotCount)
        state.currentMacroRepeatMode = macros.record(current).repeatMode;
    state.recording = recording;
    state.pressCount = editor.pressCount();
    state.releaseCount = editor.releaseCount();
}

} // namespace virevur
