#include "macros/MacroEditor.h"

#include "macros/MacroEventText.h"
#include "macros/MacroFile.h"
#include "platform/FileDialogs.h"
#include "platform/Unicode.h"
#include "platform/WindowPort.h"
#include "profiles/Decimal.h"

#include <algorithm>
#include <utility>

namespace virevur
{

namespace
{

constexpr int kImportButton = 0;
constexpr int kExportButton = 1;
constexpr int kAddButton = 2;
constexpr int kDeleteButton = 3;
constexpr int kRecordButton = 4;
constexpr int kStoreCountButton = 5;
constexpr int kRepeatModeButton = 6;

constexpr int kLastMenuMacro = MacroTable::kSlotCount - 1;

} // namespace

int eventListLineAt(int lineHeight, int firstVisibleLine, int screenY, int listTop)
{
    if (lineHeight == 0)
        return 0;
    return (lineHeight * firstVisibleLine + screenY - listTop) / lineHeight;
}

MacroEditor::MacroEditor(MacroTable& table, WindowPort& window, FileDialogs& dialogs, Paths paths)
    : m_table(table), m_window(window), m_dialogs(dialogs), m_paths(std::move(paths))
{
}

void MacroEditor::attachControls(MacroEditorControls* controls)
{
    m_controls = controls;
    m_shownMacro = -1;
    m_delayEdit.reset();
    if (!controls)
        return;
    controls->eventList.setEditHandlers(
        [this](int line) { return beginDelayEdit(line); },
        [this](const std::optional<std::string>& keptText) { applyEditedDelay(keptText); });
}

void MacroEditor::initialiseSelectedLine()
{
    const int current = m_table.currentMacro();
    const int events =
        current >= 0 && current < MacroTable::kSlotCount ? m_table.record(current).eventCount : 0;
    m_selectedLine = events > 0 ? 2 * events - 2 : 0;
}

void MacroEditor::markForRepaint()
{
    if (repaint)
        repaint();
}

void MacroEditor::refreshMacroList()
{
    if (!m_controls)
        return;
    ListControl& list = m_controls->macroList;
    list.removeAllLines();
    const int count = m_table.macroCount();
    for (int slot = 0; slot < count; ++slot)
        list.appendLine(utf16ToUtf8(m_table.record(slot).name()));
    if (count == 0)
        return;
    const int line = std::min(m_table.currentMacro(), std::max(list.lineCount() - 1, 0));
    m_table.setCurrentMacro(line);
    list.selectLine(line);
    showSelectedMacro();
}

void MacroEditor::showSelectedMacro()
{
    if (!m_controls)
        return;
    endDelayEdit();
    const int line = m_controls->macroList.selectedLine();
    m_table.setCurrentMacro(line);
    m_controls->nameField.setText(m_controls->macroList.lineText(line));
    showMacroEvents(line);
}

void MacroEditor::showMacroEvents(int macro)
{
    m_pressCount = 0;
    m_releaseCount = 0;
    if (!m_controls)
        return;
    m_controls->eventList.removeAllLines();
    m_shownMacro = -1;
    if (macro < 0 || macro >= MacroTable::kSlotCount)
        return;
    m_shownMacro = macro;
    const MacroRecord& record = m_table.record(macro);
    if (record.eventCount == 0)
        return;
    for (int k = 0; k < record.eventCount; ++k)
        appendEventLines(macro, k);
    showRepeatField(record);
}

void MacroEditor::showRepeatField(const MacroRecord& record)
{
    // Only mode 1 repeats in the editor's eyes; any other value shows as playing once.
    FieldControl& field = m_controls->repeatField;
    if (record.repeatMode == 1) {
        field.setText(formatDecimal(record.repeatCount()));
        field.setEnabled(true);
    } else {
        field.setText("1");
        field.setEnabled(false);
    }
}

void MacroEditor::appendEventLines(int macro, int event)
{
    if (!m_controls || macro < 0 || macro >= MacroTable::kSlotCount || event < 0 ||
        event >= static_cast<int>(MacroRecord::kEventSlots))
        return;
    const MacroRecord& record = m_table.record(macro);
    EventListControl& list = m_controls->eventList;
    m_shownMacro = macro;
    const auto k = static_cast<std::size_t>(event);
    if (k > 0)
        list.appendLine(macroDelayLine(record.delay(k - 1)));
    const MacroEvent shown = record.event(k);
    list.appendLine(macroEventLine(shown));
    if (shown.action == MacroEvent::kPress)
        ++m_pressCount;
    else if (shown.action == MacroEvent::kRelease)
        ++m_releaseCount;
    markForRepaint();
    list.selectLine(m_recording ? list.lineCount() - 1 : m_selectedLine);
}

void MacroEditor::focusEventList()
{
    if (m_controls)
        m_controls->eventList.takeFocus();
}

int MacroEditor::macroLineCount() const
{
    return m_controls ? m_controls->macroList.lineCount() : 0;
}

int MacroEditor::selectedMacroLine() const
{
    return m_controls ? m_controls->macroList.selectedLine() : -1;
}

std::u16string MacroEditor::macroLineText(int line) const
{
    return m_controls ? utf8ToUtf16(m_controls->macroList.lineText(line)) : std::u16string();
}

void MacroEditor::clearForRecording()
{
    resetEventCounts();
    if (m_controls) {
        m_controls->repeatField.setText("1");
        m_controls->repeatField.setEnabled(false);
        m_controls->eventList.removeAllLines();
    }
    m_shownMacro = -1;
    markForRepaint();
}

void MacroEditor::pageButton(int entry)
{
    endDelayEdit();
    switch (entry) {
    case kImportButton:
        importMacros();
        break;
    case kExportButton:
        exportMacros();
        break;
    case kAddButton:
        addNamedMacro();
        break;
    case kDeleteButton:
        deleteSelectedMacro();
        break;
    case kRecordButton:
        if (toggleRecording)
            toggleRecording();
        break;
    case kStoreCountButton:
        saveRepeatCount();
        break;
    case kRepeatModeButton:
        switchRepeatMode();
        break;
    default:
        break;
    }
}

void MacroEditor::stopRunningRecording()
{
    if (m_recording && stopRecording)
        stopRecording();
}

void MacroEditor::importMacros()
{
    // Before the dialog: a recording holds the keyboard, and its slot is about to be replaced.
    stopRunningRecording();
    const auto path = m_dialogs.choose(FileDialogRequest::open(kMacroFileFilter, m_paths.appDir));
    if (!path)
        return;
    // The table only: the working macro file changes when the user saves. A file that is no
    // macro file leaves the table as it was.
    if (virevur::importMacros(m_table, *path, m_window))
        refreshMacroList();
}

void MacroEditor::exportMacros()
{
    const auto path =
        m_dialogs.choose(FileDialogRequest::save(kMacroFileFilter, m_paths.appDir, "dat"));
    if (path && !virevur::exportMacros(m_table, *path))
        m_window.showMessage(kCannotWriteMacrosMessage);
}

void MacroEditor::restoreDefaultMacros(const std::filesystem::path& defaultMacroPath)
{
    endDelayEdit();
    stopRunningRecording();
    virevur::restoreDefaultMacros(m_table, defaultMacroPath, m_paths.macroPath, m_window, [this] {
        if (pageOpen())
            refreshMacroList();
    });
    markForRepaint();
}

void MacroEditor::addNamedMacro()
{
    if (!m_controls)
        return;
    const std::string text = m_controls->nameField.text();
    ListControl& macroList = m_controls->macroList;
    macroList.takeFocus();
    if (m_table.macroCount() >= MacroTable::kSlotCount || text.empty())
        return;
    const MacroTable::AddResult added = m_table.addMacro(utf8ToUtf16(text));
    if (added.created) {
        m_controls->eventList.removeAllLines();
        m_shownMacro = added.index;
        // The name as the slot holds it: a name too long for the slot is listed as stored,
        // the way every later refresh of the list shows it.
        macroList.appendLine(utf16ToUtf8(m_table.record(added.index).name()));
    }
    // Selected by the program: no selection change, so an existing macro's events are not
    // shown again.
    macroList.selectLine(added.index);
}

void MacroEditor::deleteSelectedMacro()
{
    if (!m_controls || m_recording)
        return;
    ListControl& macroList = m_controls->macroList;
    const int line = macroList.selectedLine();
    if (macroList.lineCount() == 0 || line < 0)
        return;
    m_table.deleteMacro(line);
    macroList.removeLine(line);
    const int shown = line > 0 ? line - 1 : 0;
    macroList.selectLine(shown);
    if (macroList.lineCount() == 0) {
        m_controls->nameField.setText("");
        m_controls->repeatField.setText("1");
        m_controls->repeatField.setEnabled(false);
    } else {
        m_controls->nameField.setText(macroList.lineText(shown));
    }
    showMacroEvents(shown);
}

void MacroEditor::saveRepeatCount()
{
    const int current = m_table.currentMacro();
    const std::int32_t typed = m_controls ? parseDecimal(m_controls->repeatField.text()) : 0;
    const std::uint16_t stored = m_table.setRepeatCount(current, typed);
    if (m_controls && (typed < 1 || typed > 65535))
        m_controls->repeatField.setText(formatDecimal(stored));
    if (!saveWorkingMacros(m_table, m_paths.macroPath))
        m_window.showMessage(kCannotWriteMacrosMessage);
}

void MacroEditor::switchRepeatMode()
{
    const int current = m_table.currentMacro();
    if (current < 0 || current >= MacroTable::kSlotCount)
        return;
    const std::string count = formatDecimal(m_table.record(current).repeatCount());
    const std::uint8_t mode = m_table.toggleRepeatMode(current);
    if (m_controls) {
        m_controls->repeatField.setText(mode == 1 ? count : "1");
        m_controls->repeatField.setEnabled(mode == 1);
    }
    markForRepaint();
}

void MacroEditor::runCommand(int command)
{
    endDelayEdit();
    // Without a selected macro at the right-click the command names no slot.
    if (m_recording || m_menuMacro < 0)
        return;
    if (command == kModifyDelayCommand) {
        // Only a delay line (odd) can be edited.
        if (m_controls && m_menuLineCount != 0 && m_selectedLine % 2 != 0)
            m_controls->eventList.receiveCharacter(1);
    } else if (command == kDeleteEventCommand) {
        m_table.deleteEvent(m_menuMacro, m_menuEvent);
        m_selectedLine = m_selectedLine > 2 ? m_selectedLine - 2 : 0;
        showMacroEvents(m_menuMacro);
    } else if ((command >= kFirstInsertBeforeCommand && command < kFirstInsertBeforeCommand + 6) ||
               (command >= kFirstInsertAfterCommand && command < kFirstInsertAfterCommand + 6)) {
        insertEvent(command);
    }
}

void MacroEditor::insertEvent(int command)
{
    const bool after = command >= kFirstInsertAfterCommand;
    const int offset = command - (after ? kFirstInsertAfterCommand : kFirstInsertBeforeCommand);
    const auto code = static_cast<std::uint8_t>(MacroEvent::kFirstMouseButton + offset / 2);
    const std::uint8_t action = offset % 2 == 0 ? MacroEvent::kPress : MacroEvent::kRelease;
    const bool listEmpty = !m_controls || m_controls->eventList.lineCount() == 0;
    int position = m_menuEvent;
    if (after)
        position = listEmpty ? 0 : m_menuEvent + 1;
    if (m_table.insertEvent(m_menuMacro, position, code, action, m_window))
        m_selectedLine += 2;
    if (after && listEmpty)
        m_selectedLine = 0;
    showMacroEvents(m_menuMacro);
}

bool MacroEditor::beginDelayEdit(int line)
{
    if (m_recording || !m_controls || m_delayEdit)
        return false;
    const int macro = m_shownMacro;
    if (macro < 0 || macro >= m_table.macroCount())
        return false;
    // Only a delay line (odd) can be edited: it sits between two events of the macro shown.
    if (line < 0 || line % 2 == 0 || line >= m_controls->eventList.lineCount())
        return false;
    m_delayEdit = DelayEdit{macro, line / 2, line};
    // The line the rebuilt list selects once the edit has ended (Control+A needs no right-click).
    m_selectedLine = line;
    return true;
}

void MacroEditor::applyEditedDelay(const std::optional<std::string>& keptText)
{
    const std::optional<DelayEdit> edit = std::exchange(m_delayEdit, std::nullopt);
    // The value belongs to the event it was typed over: once another macro is shown, or the
    // macro is gone, the edit ends without storing anything.
    if (!edit || !m_controls || edit->macro != m_shownMacro || edit->macro >= m_table.macroCount())
        return;
    if (keptText && edit->event < m_table.record(edit->macro).eventCount) {
        std::string text = *keptText;
        if (const std::size_t unit = text.find("ms"); unit != std::string::npos)
            text.resize(unit);
        // A negative number keeps its low 16 bits, as every stored delay does.
        m_table.setEventDelay(edit->macro, edit->event, parseDecimal(text));
    }
    showMacroEvents(edit->macro);
}

void MacroEditor::endDelayEdit()
{
    if (m_controls && m_controls->eventList.editing())
        m_controls->eventList.endEdit(true);
}

bool MacroEditor::prepareEventMenu(int screenX, int screenY)
{
    if (!m_controls)
        return false;
    endDelayEdit();
    EventListControl& list = m_controls->eventList;
    const ScreenRect area = list.clientRectOnScreen();
    const int line = eventListLineAt(list.lineHeight(), list.firstVisibleLine(), screenY, area.top);
    m_selectedLine = line;
    list.selectLine(line);
    m_menuLineCount = list.lineCount();
    return area.contains(screenX, screenY) && (line < m_menuLineCount || m_menuLineCount == 0);
}

void MacroEditor::eventMenuClosed()
{
    if (!m_controls)
        return;
    // No selected line (-1) names event 0.
    m_menuEvent = m_controls->eventList.selectedLine() / 2;
    m_menuMacro = std::min(m_controls->macroList.selectedLine(), kLastMenuMacro);
}

} // namespace virevur
