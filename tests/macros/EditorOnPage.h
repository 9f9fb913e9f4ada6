#pragma once

#include "macros/MacroEditor.h"
#include "macros/MacroTable.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/TempDir.h"
#include "tests/macros/FakeEditorControls.h"

namespace virevur::test
{

// The macro editor over a table of its own, attached to a page of plain controls, with a
// recording window port, scripted file dialogs and its Macro.dat in a folder of its own. Test
// fixtures derive from it and add what they drive the editor with.
struct EditorOnPage {
    EditorOnPage() { editor.attachControls(&page.controls); }

    TempDir dir;
    MacroTable table;
    RecordingWindowPort window;
    ScriptedFileDialogs dialogs;
    FakeEditorControls page;
    MacroEditor editor{table, window, dialogs, {dir.path(), dir / "Macro.dat"}};
};

} // namespace virevur::test
