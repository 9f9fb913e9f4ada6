// The macro editor through the real window: XTest pointer and key events in, the macro files
// (read back with virevurctl) out.
#include "macros/MacroEditor.h"
#include "tests/e2e/AdvancedPageE2eTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

class MacroEditorE2e : public AdvancedPageE2eTest
{
protected:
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

} // namespace
} // namespace virevur::test
