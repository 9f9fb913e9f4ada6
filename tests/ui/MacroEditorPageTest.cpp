// The advanced page's Qt controls around the macro editor: where they are, how they look, the
// user's selections, and the in-place delay edit with every way it can end.
#include "ui/MacroEditorPage.h"
#include "macros/MacroEditor.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace virevur::test
{
namespace
{

constexpr std::uint8_t kA = 65;

void sendKeyRelease(QWidget* target, int key)
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

SkinRect rect(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

class MacroEditorPageTest : public ::testing::Test
{
protected:
    MacroEditorPageTest()
    {
        layout.repeatCountEditRect = rect(676, 236, 84, 28);
        layout.macroNameEditRect = rect(88, 394, 168, 28);
        layout.macroListRect = rect(40, 152, 216, 232);
        layout.eventListRect = rect(304, 152, 240, 316);
        window.resize(800, 600);
        menu.loadMenu(eventListMenuResource());
        menu.makeOwnerDrawn();
    }

    // A macro of `events` presses and releases of A, 120 ms apart, shown on the open page.
    void showMacro(int events)
    {
        const int slot = table.addMacro(u"Jump").index;
        MacroRecord record = table.record(slot);
        record.eventCount = static_cast<std::uint8_t>(events);
        for (int k = 0; k < events; ++k)
            record.setEvent(static_cast<std::size_t>(k),
                            {kA, static_cast<std::uint8_t>(k % 2 + 1), 120});
        table.setRecord(slot, record);
        page.createControls();
        editor.refreshMacroList();
        window.show(); // resizes and scrolls reach shown widgets only
    }

    // Modify delay on a delay line: the right-click's targets, then the command.
    CEditHelper* editDelayLine(int line)
    {
        CEditableListBox& list = *page.eventList();
        const QPoint at =
            list.viewport()->mapToGlobal(list.visualItemRect(list.item(line)).center());
        EXPECT_TRUE(editor.prepareEventMenu(at.x(), at.y()));
        editor.eventMenuClosed();
        editor.runCommand(kModifyDelayCommand);
        return page.eventList()->editHelper();
    }

    TempDir dir;
    MacroTable table;
    RecordingWindowPort port;
    ScriptedFileDialogs dialogs;
    MacroEditor editor{table, port, dialogs, {dir.path(), dir / "Macro.dat"}};
    SkinLayout layout;
    QWidget window;
    CWyxMenu menu;
    MacroEditorPage page{editor, window, layout, menu};
};

TEST_F(MacroEditorPageTest, ControlsComeInTheirOrderAtTheSkinsRectanglesAndGoWithThePage)
{
    page.createControls();
    ASSERT_TRUE(editor.pageOpen());
    const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children[0], page.repeatField());
    EXPECT_EQ(children[1], page.nameField());
    EXPECT_EQ(children[2], page.macroList());
    EXPECT_EQ(children[3], page.eventList());
    EXPECT_EQ(page.repeatField()->geometry(), QRect(676, 236, 84, 28));
    EXPECT_EQ(page.nameField()->geometry(), QRect(88, 394, 168, 28));
    EXPECT_EQ(page.macroList()->geometry(), QRect(40, 152, 216, 232));
    EXPECT_EQ(page.eventList()->geometry(), QRect(304, 152, 240, 316));

    page.destroyControls();
    EXPECT_FALSE(editor.pageOpen());
    EXPECT_EQ(page.eventList(), nullptr);
    EXPECT_TRUE(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(MacroEditorPageTest, ControlsFollowTheControlColourRule)
{
    page.createControls();
    page.repeatField()->setEnabled(false);
    for (QWidget* control :
         {static_cast<QWidget*>(page.repeatField()), static_cast<QWidget*>(page.nameField()),
          static_cast<QWidget*>(page.macroList()), static_cast<QWidget*>(page.eventList())}) {
        const QPalette& palette = control->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(30, 30, 30));
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), QColor(30, 30, 30));
        EXPECT_EQ(control->font().pointSize(), 10);
        EXPECT_EQ(control->font().families().value(0), QStringLiteral("宋体"));
    }
    EXPECT_EQ(page.nameField()->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(page.nameField()->hasFrame());
}

TEST_F(MacroEditorPageTest, OnlyTheUsersLeftClickOnAMacroLineShowsIt)
{
    table.addMacro(u"One");
    showMacro(2); // "Jump", the current macro
    SkinListBox& list = *page.macroList();
    ASSERT_EQ(list.selectedLine(), 1);
    EXPECT_EQ(page.eventList()->count(), 3);

    const auto clickLine = [&](int line, Qt::MouseButton button) {
        const QPoint at = list.visualItemRect(list.item(line)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, list.viewport()->mapToGlobal(at), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &press);
    };
    clickLine(0, Qt::RightButton);
    EXPECT_EQ(list.selectedLine(), 1);
    clickLine(0, Qt::LeftButton);
    EXPECT_EQ(list.selectedLine(), 0);
    EXPECT_EQ(table.currentMacro(), 0);
    EXPECT_EQ(page.nameField()->text(), "One");
    EXPECT_EQ(page.eventList()->count(), 0);

    // Selected by the program: nothing is shown anew. A click on that line shows it.
    list.selectLine(1);
    EXPECT_EQ(page.nameField()->text(), "One");
    clickLine(1, Qt::LeftButton);
    clickLine(1, Qt::LeftButton);
    EXPECT_EQ(page.nameField()->text(), "Jump");
    EXPECT_EQ(page.eventList()->count(), 3);
}

TEST_F(MacroEditorPageTest, TheEventListsGeometryMatchesItsLines)
{
    showMacro(40); // 79 lines, more than the list shows
    CEditableListBox& list = *page.eventList();
    const int height = list.lineHeight();
    ASSERT_GT(height, 0);
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), height);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), height);

    list.selectLine(0);
    list.verticalScrollBar()->setValue(10);
    EXPECT_EQ(list.firstVisibleLine(), 10);
    const ScreenRect area = list.clientRectOnScreen();
    const QPoint lineTwelve =
        list.viewport()->mapToGlobal(list.visualItemRect(list.item(12)).center());
    EXPECT_TRUE(area.contains(lineTwelve.x(), lineTwelve.y()));
    ASSERT_TRUE(editor.prepareEventMenu(lineTwelve.x(), lineTwelve.y()));
    EXPECT_EQ(list.selectedLine(), 12);
}

TEST_F(MacroEditorPageTest, TheInPlaceEditorOpensOverTheSelectedLineWithItsText)
{
    showMacro(2);
    CEditableListBox& list = *page.eventList();
    list.receiveCharacter('x');
    EXPECT_EQ(list.pendingChar(), 'x');
    EXPECT_EQ(list.editHelper(), nullptr);

    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(list.editIndex(), 1);
    EXPECT_EQ(list.pendingChar(), 0);
    EXPECT_EQ(editor->text(), QStringLiteral("    120ms"));
    EXPECT_EQ(editor->selectedText(), editor->text());
    EXPECT_EQ(editor->geometry(), list.visualItemRect(list.item(1)).adjusted(0, -2, 0, 2));
    EXPECT_EQ(editor->parentWidget(), list.viewport());
    EXPECT_TRUE(editor->hasFrame());
    // A right-click is the event list's: the edit field's own menu never stands over it.
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(MacroEditorPageTest, ARightClickWhileEditingEndsTheEditFirst)
{
    showMacro(2);
    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("250"));
    // Outside the list: no menu opens, the line under the pointer is computed all the same.
    page.openEventMenu(page.eventList()->mapToGlobal(QPoint(-50, -50)));
    EXPECT_EQ(page.eventList()->editHelper(), nullptr);
    EXPECT_EQ(table.record(0).delay(0), 250);
}

TEST_F(MacroEditorPageTest, ModifyDelayOnAnEventLineOpensNoEditor)
{
    showMacro(2);
    EXPECT_EQ(editDelayLine(0), nullptr);
    EXPECT_EQ(editDelayLine(2), nullptr);
}

// The ways an edit ends, after "250" has been typed over the 120 ms delay.
struct EditEnding {
    const char* name;
    std::function<void(CEditableListBox&, CEditHelper&)> end;
    std::uint16_t stored;
};

class EditEndingTest : public MacroEditorPageTest, public ::testing::WithParamInterface<EditEnding>
{
};

TEST_P(EditEndingTest, StoresOrKeepsTheDelayAndClosesTheEditor)
{
    showMacro(40);
    CEditableListBox& list = *page.eventList();
    QString changedFrom;
    int changedLine = -1;
    list.lineChanged = [&](int line, const QString& old) {
        changedLine = line;
        changedFrom = old;
    };
    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("250"));
    GetParam().end(list, *editor);

    EXPECT_EQ(list.editHelper(), nullptr);
    EXPECT_EQ(list.editIndex(), -1);
    EXPECT_EQ(table.record(0).delay(0), GetParam().stored);
    EXPECT_EQ(list.lineText(1), "    " + std::to_string(GetParam().stored) + "ms");
    EXPECT_EQ(list.selectedLine(), 1);
    EXPECT_EQ(changedLine, GetParam().stored == 250 ? 1 : -1);
    if (changedLine == 1) {
        EXPECT_EQ(changedFrom, QStringLiteral("    120ms"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EditEndingTest,
    ::testing::Values(
        EditEnding{"EnterRelease",
                   [](CEditableListBox&, CEditHelper& e) { sendKeyRelease(&e, Qt::Key_Return); },
                   250},
        EditEnding{"KeypadEnterRelease",
                   [](CEditableListBox&, CEditHelper& e) { sendKeyRelease(&e, Qt::Key_Enter); },
                   250},
        EditEnding{"EscapeRelease",
                   [](CEditableListBox&, CEditHelper& e) { sendKeyRelease(&e, Qt::Key_Escape); },
                   120},
        EditEnding{"FocusLoss",
                   [](CEditableListBox&, CEditHelper& e) {
                       QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                       QApplication::sendEvent(&e, &out);
                   },
                   250},
        EditEnding{
            "ListResized",
            [](CEditableListBox& list, CEditHelper&) { list.resize(list.width() - 10, 200); }, 250},
        EditEnding{
            "ListScrolled",
            [](CEditableListBox& list, CEditHelper&) { list.verticalScrollBar()->setValue(5); },
            250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroEditorPageTest, ClosingThePageKeepsAnEditInProgress)
{
    showMacro(2);
    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("75"));
    page.destroyControls();
    EXPECT_EQ(table.record(0).delay(0), 75);
}

TEST_F(MacroEditorPageTest, APopupTakingTheFocusLeavesTheEditOpen)
{
    showMacro(2);
    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(editor, &out);
    EXPECT_EQ(page.eventList()->editHelper(), editor);
}

TEST_F(MacroEditorPageTest, AnAutoRepeatedEnterReleaseDoesNotEndTheEdit)
{
    showMacro(2);
    CEditHelper* editor = editDelayLine(1);
    ASSERT_NE(editor, nullptr);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(editor, &repeat);
    EXPECT_EQ(page.eventList()->editHelper(), editor);
}

TEST_F(MacroEditorPageTest, ControlACharacterBeginsTheEditOnADelayLineOnly)
{
    // The character code 1 is what Control+A types into the list.
    showMacro(2);
    const auto typeControlA = [&](int line) {
        page.eventList()->selectLine(line);
        QKeyEvent controlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
        QApplication::sendEvent(page.eventList(), &controlA);
        return page.eventList()->editHelper() != nullptr;
    };
    EXPECT_FALSE(typeControlA(0)) << "an event line";
    EXPECT_FALSE(typeControlA(2)) << "an event line";
    editor.setRecording(true);
    EXPECT_FALSE(typeControlA(1)) << "while recording";
    editor.setRecording(false);
    EXPECT_TRUE(typeControlA(1));

    page.eventList()->editHelper()->setText(QStringLiteral("65"));
    page.eventList()->endEdit(true);
    EXPECT_EQ(table.record(0).delay(0), 65);
}

} // namespace
} // namespace virevur::test
