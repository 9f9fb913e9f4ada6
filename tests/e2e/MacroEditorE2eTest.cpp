// The macro editor through the real window: XTest pointer and key events in, the macro files
// (read back with virevurctl) out.
#include "macros/MacroEditor.h"
#include "macros/MacroFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/MacroFileContents.h"
#include "tests/QtTestSupport.h"
#include "tests/e2e/AdvancedPageE2eTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class MacroEditorE2e : public AdvancedPageE2eTest
{
protected:
    QByteArray fileBytes(const char* name)
    {
        QFile file(QString::fromStdString(app->file(name).string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A click on a line of the macro list.
    void chooseMacro(int line)
    {
        SkinListBox& macros = *page().macroList();
        app->clickScreen(
            macros.viewport()->mapToGlobal(macros.visualItemRect(macros.item(line)).center()));
        ASSERT_EQ(table().currentMacro(), line);
    }

    // Answers the next message box with Enter once it shows; text receives what it said.
    void answerMessage(QString& text)
    {
        app->whenReady(
            [] { return qobject_cast<QMessageBox*>(ProgramUnderX::openModalDialog()) != nullptr; },
            [this, &text] {
                text = qobject_cast<QMessageBox*>(ProgramUnderX::openModalDialog())->text();
                app->tapKey(XK_Return);
            });
    }

    QPoint centreOf(const SkinRect& rect)
    {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // A right-click on a line of the event list, then the menu items named.
    void onEventLine(int line, const QStringList& menuItems)
    {
        CEditableListBox& list = *page().eventList();
        const int y = line * list.lineHeight() + list.lineHeight() / 2;
        bool chosen = false;
        app->whenReady([] { return ProgramUnderX::openPopupMenu() != nullptr; },
                       [&] { chosen = app->chooseMenuItems(menuItems); });
        app->clickScreen(list.viewport()->mapToGlobal(QPoint(20, y)), 3);
        app->settle(50); // the command arrives after the menu
        EXPECT_TRUE(chosen) << menuItems.join(QLatin1Char('/')).toStdString();
    }
};

TEST_F(MacroEditorE2e, BuildSaveExportAndImportAMacro)
{
    // A new macro by name.
    app->clickWidget(*page().nameField());
    app->tapChord({XK_Control_L, XK_a}); // replaces the name shown
    app->typeText("Click");
    app->clickEntry(layout().advancedEntries[2]);
    const int slot = table().currentMacro();
    ASSERT_EQ(table().record(slot).name(), u"Click");
    EXPECT_EQ(page().macroList()->currentItem()->text(), QStringLiteral("Click"));
    EXPECT_EQ(page().eventList()->count(), 0);

    // A left-button press into the empty list, a release after it.
    onEventLine(0, {QStringLiteral("选项后添加"), QStringLiteral("左键"), QStringLiteral("按下")});
    onEventLine(0, {QStringLiteral("选项后添加"), QStringLiteral("左键"), QStringLiteral("释放")});
    ASSERT_EQ(page().eventList()->count(), 3);
    EXPECT_EQ(page().eventList()->item(1)->text(), QStringLiteral("    30ms"));

    // The delay between them, typed into the in-place editor and kept with Enter.
    onEventLine(1, {QStringLiteral("修改延迟")});
    ASSERT_NE(page().eventList()->editHelper(), nullptr);
    app->typeText("250");
    app->tapKey(XK_Return);
    EXPECT_EQ(page().eventList()->editHelper(), nullptr);
    EXPECT_EQ(table().record(slot).delay(0), 250);
    EXPECT_EQ(page().eventList()->item(1)->text(), QStringLiteral("    250ms"));

    // The save button writes the working macro file.
    app->clickEntry(layout().advancedEntries[5]);
    const std::string saved = virevurctlMacros(app->file("Macro.dat"));
    const std::string expected = std::to_string(slot) + " Click mode=0 count=1 events=2\n"
                                                        "[↓]Left_Key\n"
                                                        "    250ms\n"
                                                        "[↑]Left_Key\n";
    EXPECT_NE(saved.find(expected), std::string::npos) << saved;

    // Export, then delete the macro and import it back.
    bool exported = false;
    app->answerFileDialog("exported", exported);
    app->clickEntry(layout().advancedEntries[1]);
    EXPECT_TRUE(exported);
    ASSERT_TRUE(std::filesystem::exists(app->file("exported.dat")));
    EXPECT_NE(virevurctlMacros(app->file("exported.dat")).find(expected), std::string::npos);

    const int count = table().macroCount();
    app->clickEntry(layout().advancedEntries[3]);
    ASSERT_EQ(table().macroCount(), count - 1);

    bool imported = false;
    app->answerFileDialog("exported.dat", imported);
    app->clickEntry(layout().advancedEntries[0]);
    EXPECT_TRUE(imported);
    ASSERT_EQ(table().macroCount(), count);
    EXPECT_EQ(table().record(slot).name(), u"Click");
    EXPECT_EQ(table().record(slot).delay(0), 250);
    EXPECT_EQ(page().macroList()->count(), count);
}

TEST_F(MacroEditorE2e, EscapeDiscardsTheTypedDelay)
{
    // The first macro of the default file has delays between its events; choosing its line
    // shows it.
    SkinListBox& macros = *page().macroList();
    app->clickScreen(
        macros.viewport()->mapToGlobal(macros.visualItemRect(macros.item(0)).center()));
    const int macro = table().currentMacro();
    ASSERT_EQ(macro, 0);
    ASSERT_GT(page().eventList()->count(), 1);
    const std::uint16_t before = table().record(macro).delay(0);
    onEventLine(1, {QStringLiteral("修改延迟")});
    ASSERT_NE(page().eventList()->editHelper(), nullptr);
    app->typeText("999");
    app->tapKey(XK_Escape);
    EXPECT_EQ(page().eventList()->editHelper(), nullptr);
    EXPECT_EQ(table().record(macro).delay(0), before);
    EXPECT_FALSE(app->program().ended());
}

// The click right after the event list's menu closed with Escape acts as any other, on the
// page's controls and on the window's own entries: it chooses the macro clicked, and then goes
// back to the main page.
TEST_F(MacroEditorE2e, TheFirstClickAfterTheMenuClosedWithEscapeActs)
{
    SkinListBox& macros = *page().macroList();
    ASSERT_GE(macros.count(), 2);
    app->clickScreen(
        macros.viewport()->mapToGlobal(macros.visualItemRect(macros.item(0)).center()));
    ASSERT_EQ(table().currentMacro(), 0);
    CEditableListBox& list = *page().eventList();
    const auto openAndEscapeTheMenu = [&] {
        bool closed = false;
        app->whenReady([] { return ProgramUnderX::openPopupMenu() != nullptr; },
                       [&] {
                           app->tapKey(XK_Escape);
                           closed = true;
                       });
        app->clickScreen(list.viewport()->mapToGlobal(QPoint(20, list.lineHeight() / 2)), 3);
        EXPECT_TRUE(closed);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };

    openAndEscapeTheMenu();
    app->clickScreen(
        macros.viewport()->mapToGlobal(macros.visualItemRect(macros.item(1)).center()));
    EXPECT_EQ(table().currentMacro(), 1);

    openAndEscapeTheMenu();
    app->clickEntry(layout().mainEntries[9]); // the main page's tab
    EXPECT_EQ(app->program().flags().currentPage.load(), UiPage::Main);
}

// The working macro file holds a long macro A (slot 0) and a short macro B (slot 1) when the
// program starts.
class TwoMacrosE2e : public MacroEditorE2e
{
protected:
    void SetUp() override
    {
        if (!ProgramUnderX::available())
            GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
        app = std::make_unique<ProgramUnderX>();
        MacroTable macros;
        RecordingWindowPort silent;
        macros.addMacro(u"A");
        macros.addMacro(u"B");
        for (int k = 0; k < 8; ++k) {
            ASSERT_TRUE(
                macros.insertEvent(0, k, 'A', static_cast<std::uint8_t>(k % 2 + 1), silent));
            macros.setEventDelay(0, k, 100 + 10 * k);
        }
        ASSERT_TRUE(macros.insertEvent(1, 0, 'B', 1, silent));
        ASSERT_TRUE(macros.insertEvent(1, 1, 'B', 2, silent));
        macros.setEventDelay(1, 0, 70);
        macros.setRepeatCount(1, 1);
        macros.setRepeatCount(0, 1);
        ASSERT_TRUE(saveMacroFile(macros, app->file("Macro.dat")));
        a = macros.record(0);
        b = macros.record(1);
        ASSERT_TRUE(app->start());
        app->clickEntry(layout().mainEntries[10]); // the advanced page
        ASSERT_NE(page().eventList(), nullptr);
    }

    MacroRecord a, b;
};

// Deleting macro A while a delay of it is being typed: the edit ends with A, and B, which moves
// into A's slot, keeps its own delays, also once the keyboard and the save button have had their
// say.
TEST_F(TwoMacrosE2e, DeleteWhileADelayIsBeingTypedLeavesTheOtherMacroAlone)
{
    chooseMacro(0);
    onEventLine(3, {QStringLiteral("修改延迟")});
    ASSERT_NE(page().eventList()->editHelper(), nullptr);
    app->typeText("250");
    app->clickEntry(layout().advancedEntries[3]);
    EXPECT_EQ(page().eventList()->editHelper(), nullptr);
    ASSERT_EQ(table().macroCount(), 1);
    EXPECT_EQ(table().record(0), b);

    app->tapKey(XK_Return);
    app->clickEntry(layout().advancedEntries[5]);
    EXPECT_EQ(macrosIn(app->file("Macro.dat")), std::vector<MacroRecord>{b});
}

TEST_F(TwoMacrosE2e, SaveWhileTypingSavesTheTypedDelay)
{
    chooseMacro(0);
    onEventLine(1, {QStringLiteral("修改延迟")});
    ASSERT_NE(page().eventList()->editHelper(), nullptr);
    app->typeText("250");
    app->clickEntry(layout().advancedEntries[5]);
    EXPECT_EQ(page().eventList()->editHelper(), nullptr);
    MacroRecord typed = a;
    typed.setDelay(0, 250);
    EXPECT_EQ(macrosIn(app->file("Macro.dat")), (std::vector<MacroRecord>{typed, b}));
    EXPECT_EQ(page().eventList()->item(1)->text(), QStringLiteral("    250ms"));
}

// A profile store given to the macro import by mistake: the window says so, its macros stay,
// and the save button writes them as they were.
TEST_F(TwoMacrosE2e, ImportingAConfigIniRenamedDatIsRefused)
{
    ASSERT_TRUE(QFile::copy(QString::fromStdString(app->file("config.ini").string()),
                            QString::fromStdString(app->file("config.dat").string())));
    const QByteArray config = fileBytes("config.dat");
    const QByteArray saved = fileBytes("Macro.dat");
    bool imported = false;
    QString message;
    app->answerFileDialog("config.dat", imported);
    answerMessage(message);
    app->clickEntry(layout().advancedEntries[0]);
    EXPECT_TRUE(waitFor([&] { return !message.isEmpty(); }));
    EXPECT_TRUE(imported);
    EXPECT_EQ(message, QStringLiteral("文件中没有宏"));
    ASSERT_EQ(table().macroCount(), 2);
    EXPECT_EQ(table().record(0), a);
    EXPECT_EQ(table().record(1), b);
    EXPECT_EQ(page().macroList()->count(), 2);

    app->clickEntry(layout().advancedEntries[5]);
    EXPECT_EQ(macrosIn(app->file("Macro.dat")), (std::vector<MacroRecord>{a, b}));
    EXPECT_EQ(fileBytes("Macro.dat"), saved);
    EXPECT_EQ(fileBytes("config.dat"), config);
}

} // namespace
} // namespace virevur::test
