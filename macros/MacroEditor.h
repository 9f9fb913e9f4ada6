#pragma once

#include "macros/MacroEditorControls.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace virevur
{

class FileDialogs;
class WindowPort;

// Commands of the event list's context menu.
enum EventMenuCommand : int {
    kModifyDelayCommand = 32780,
    kDeleteEventCommand = 32781,
    kFirstInsertBeforeCommand = 32802, // 32802..32807: left, right, middle button; press, release
    kFirstInsertAfterCommand = 32809,  // 32809..32814: the same, after the line
};

// The filter of the macro file dialogs.
inline constexpr const char* kMacroFileFilter = "All Files(*.dat)|*.dat||";

// The macro editor of the advanced page: the macro list, the event list with its in-place delay
// editing, the name and repeat fields, the page's seven buttons and the commands of the event
// list's context menu, on the macro table. Plain C++: the Qt page owns the controls and hands
// them in while the page is open. Window thread only.
//
// Event-list lines: for a macro with n events the list holds 2n - 1 lines; line 2k shows event
// k and line 2k - 1 the delay of event k - 1 (the last event's delay is not shown). A line number
// divided by 2 therefore names the event of an event line and the event before a delay line.
//
// Recording (MacroRecorder) fills the page through its RecordingPage side.
class MacroEditor : public RecordingPage
{
public:
    struct Paths {
        std::filesystem::path appDir;    // where the file dialogs start
        std::filesystem::path macroPath; // the working macro file, written by the save button
    };

    MacroEditor(MacroTable& table, WindowPort& window, FileDialogs& dialogs, Paths paths);

    // The page's controls while the page is open; nullptr when it closes (end an open edit
    // first: endDelayEdit). Without controls the operations that show something do nothing. The
    // event list's in-place edits go through beginDelayEdit and applyEditedDelay.
    void attachControls(MacroEditorControls* controls);
    bool pageOpen() const { return m_controls != nullptr; }

    // Start-up, after the macro file is loaded: the line selected whenever the event list is
    // built is the current macro's last event line (2n - 2), or 0 without events.
    void initialiseSelectedLine();

    // Fills the macro list from the table, selects the current macro and shows it.
    void refreshMacroList();
    // The macro list's selection changed by the user: show that macro.
    void showSelectedMacro();
    // Rebuilds the event list from macro m, counting presses and releases, and sets the repeat
    // field from the macro's mode (once: "1" and disabled).
    void showMacroEvents(int macro);
    // Appends event k of macro m (its delay line before it, for k > 0) and selects the last line
    // while recording, otherwise selectedLine.
    void appendEventLines(int macro, int event) override;

    // The page's buttons, by advanced entry: 0 import, 1 export, 2 add, 3 delete, 4 record,
    // 5 store the repeat count (and save the working macro file), 6 switch the repeat mode.
    // Each ends an open delay edit first, keeping what was typed. Import stops a recording
    // first, so that the recording never writes into the table that replaces the one it began
    // in. A save or an export that cannot write its file says "无法写入文件"; an import of a file
    // that is no macro file says "文件中没有宏"; the table stays as it was in both cases.
    void pageButton(int entry);
    void importMacros();
    void exportMacros();
    void addNamedMacro();
    void deleteSelectedMacro();
    void saveRepeatCount();
    void switchRepeatMode();

    // A command of the event list's context menu, acting on menuMacro and menuEvent. Does
    // nothing while recording runs or when no macro was selected at the right-click.
    void runCommand(int command);

    // The in-place delay edit. It begins on a line of the event list (the modify-delay command,
    // or Control+A typed into the list) only when that line is a delay line of the macro shown
    // and no recording runs; the edit remembers that macro, the event before the delay and the
    // line. When it ends, applyEditedDelay gets the text kept (Enter, a focus loss, a command
    // that ended it) or nothing (Escape): the delay ("250", "250ms", a leading blank or sign;
    // text without digits gives 0, and the low 16 bits are stored) goes to the remembered event
    // of the remembered macro, and only while that macro is still the one shown.
    bool beginDelayEdit(int line);
    void applyEditedDelay(const std::optional<std::string>& keptText);
    // Ends an open delay edit, keeping what was typed, as a focus loss does. Every command of the
    // page and of the window runs after it, so that no command acts with an edit open: the
    // typed value lands in the macro it was typed into before the table changes.
    void endDelayEdit();
    bool delayEditOpen() const { return m_delayEdit.has_value(); }

    // Restoring the defaults: ends an open edit and stops a recording, then replaces the table
    // with the default macro file, refreshes the page when it is open and saves the working
    // macro file.
    void restoreDefaultMacros(const std::filesystem::path& defaultMacroPath);

    // A right-button release at a screen point while the page shows and no recording runs:
    // ends an open delay edit (keeping it), then selects the line under the pointer (computed from
    // the list's scroll position and line height, also outside the list) and counts the lines.
    // Returns whether the context menu opens: the pointer lies in the list, on a line or over an
    // empty list.
    bool prepareEventMenu(int screenX, int screenY);
    // After the menu has closed (or did not open), before a chosen command runs: the command's
    // targets are the event list's selected line divided by 2 and the selected macro.
    void eventMenuClosed();

    // Page state.
    std::int32_t selectedLine() const { return m_selectedLine; }
    void setSelectedLine(std::int32_t line) { m_selectedLine = line; }
    std::int32_t menuMacro() const { return m_menuMacro; }
    std::int32_t menuEvent() const { return m_menuEvent; }
    std::int32_t menuLineCount() const { return m_menuLineCount; }
    std::int32_t pressCount() const { return m_pressCount; }
    std::int32_t releaseCount() const { return m_releaseCount; }
    void resetEventCounts() { m_pressCount = m_releaseCount = 0; }

    // Recording (set by the recorder): event commands and the delete button do nothing while it
    // runs, and appended events select the list's last line.
    bool recording() const { return m_recording; }
    void setRecording(bool recording) override { m_recording = recording; }

    // What recording reads and changes on the page (RecordingPage). Without controls the macro
    // list counts as empty.
    void focusEventList() override;
    int macroLineCount() const override;
    int selectedMacroLine() const override;
    std::u16string macroLineText(int line) const override;
    // The counts go to 0; the repeat field shows "1", disabled; the event list is emptied.
    void clearForRecording() override;

    MacroTable& table() { return m_table; }
    const Paths& paths() const { return m_paths; }

    // The record button (entry 4); unset, the button does nothing.
    std::function<void()> toggleRecording;
    // Stops a recording that runs, as the record button would, also while the page is closed.
    std::function<void()> stopRecording;
    // Marks the main window for repainting (the press and release counts, the repeat mode).
    std::function<void()> repaint;

private:
    // An in-place delay edit in progress: the macro shown when it began, the event whose delay
    // it changes and the event-list line it edits.
    struct DelayEdit {
        int macro = 0;
        int event = 0;
        int line = 0;
    };

    void insertEvent(int command);
    void stopRunningRecording();
    void showRepeatField(const MacroRecord& record);
    void markForRepaint();

    MacroTable& m_table;
    WindowPort& m_window;
    FileDialogs& m_dialogs;
    Paths m_paths;
    MacroEditorControls* m_controls = nullptr;

    std::int32_t m_selectedLine = 0;
    std::int32_t m_menuMacro = 0;
    std::int32_t m_menuEvent = 0;
    std::int32_t m_menuLineCount = 0;
    std::int32_t m_pressCount = 0;
    std::int32_t m_releaseCount = 0;
    bool m_recording = false;
    // The macro whose events the event list holds, -1 for none.
    int m_shownMacro = -1;
    std::optional<DelayEdit> m_delayEdit;
};

// The event-list line under a pointer at screenY: (lineHeight × firstVisibleLine + screenY −
// listTop) / lineHeight, the division dropping the remainder toward zero; 0 when lineHeight is 0.
int eventListLineAt(int lineHeight, int firstVisibleLine, int screenY, int listTop);

} // namespace virevur
