// The program in each of its languages on the real window: the skin's texts, the pickers, the
// left-button warning, the menus, a message and Qt's own file dialog.
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderX.h"
#include "ui/CEditableListBox.h"
#include "ui/MacroEditorPage.h"
#include "ui/MainPainter.h"
#include "ui/WarningDlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>

#include <X11/keysym.h>

namespace virevur::test
{
namespace
{

struct LanguageCase {
    const char* name;
    UiLanguage language;
    // What the window shows in this language.
    const char* mainTab;    // the main page's tab (skin)
    const char* leftClick;  // function 1 in the pickers and labels (skin)
    const char* warning;    // the left-button warning (skin)
    const char* prompt;     // the status line while the driver waits for button 4
    const char* record;     // the record button
    QStringList trayMenu;   // the tray menu's entries
    QStringList eventMenu;  // the event list's context menu
    const char* noProfile;  // the message of an import without a profile
    const char* openButton; // Qt's file dialog
    const char* cancelButton;
};

const LanguageCase kCases[] = {
    {"Chinese",
     UiLanguage::Chinese,
     "按键设置",
     "左键",
     "该按键是唯一的左键，确定更改吗？",
     "配置完成，请点击鼠标第[4]键运行驱动",
     "录制",
     {"显示界面   ", "退出驱动"},
     {"选项前添加    ", "选项后添加 ", "修改延迟", "删除此项"},
     "文件中没有配置",
     "打开(&O)",
     "取消"},
    {"English",
     UiLanguage::English,
     "Buttons",
     "Left click",
     "The only left button: change it?",
     "Done: click mouse button [4] to start the driver",
     "Record",
     {"Show window", "Exit driver"},
     {"Insert before", "Insert after", "Change delay", "Delete event"},
     "The file holds no profile",
     "&Open",
     "Cancel"},
};

// Test names say the language, not the case's bytes.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

class LanguageE2e : public ::testing::TestWithParam<LanguageCase>
{
protected:
    void SetUp() override
    {
        if (!ProgramUnderX::available())
            GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
        app = std::make_unique<ProgramUnderX>(nullptr, nullptr, std::function<void()>{},
                                              GetParam().language);
        ASSERT_TRUE(app->start());
    }
    const SkinLayout& layout() { return app->program().layout(); }

    std::unique_ptr<ProgramUnderX> app;
};

TEST_P(LanguageE2e, SkinPickersWarningAndStatusLine)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(layout().mainEntries[9].text, c.mainTab);
    EXPECT_EQ(layout().functionNames[1], c.leftClick);
    EXPECT_EQ(driverPrompt(false, 4, true), QString::fromUtf8(c.prompt));
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "录制"), QString::fromUtf8(c.record));

    // K4's label opens the picker, whose first entry is the skin's function 1.
    ZERA_VidurDlg& window = app->program().window();
    app->clickEntry(layout().mainEntries[20]);
    ASSERT_TRUE(window.pickers().isOpen());
    app->tapKey(XK_Escape);

    // K1 holds the only left click: the warning, with the skin's text, comes first.
    EXPECT_EQ(layout().warningEntries[2].text, c.warning);
    bool shownWarning = false;
    app->whenReady([] { return ProgramUnderX::openModalDialog() != nullptr; },
                   [&] {
                       QWidget& dialog = *ProgramUnderX::openModalDialog();
                       shownWarning = dynamic_cast<WarningDlg*>(&dialog) != nullptr;
                       app->release(1, ProgramUnderX::Delivery::Dropped);
                       const SkinEntry& cancel = layout().warningEntries[1];
                       app->clickScreen(dialog.mapToGlobal(ProgramUnderX::centre(cancel)));
                   });
    app->moveTo(ProgramUnderX::centre(layout().mainEntries[17]));
    app->press();
    EXPECT_TRUE(shownWarning);
}

TEST_P(LanguageE2e, TrayAndEventMenus)
{
    const LanguageCase& c = GetParam();
    QMenu* tray = app->program().trayMenu().subMenu(0);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(actionTexts(*tray), c.trayMenu);

    // The event list's context menu, opened on the macro editor's page.
    app->clickEntry(layout().mainEntries[10]);
    CEditableListBox& list = *app->runtime().macroEditorPage().eventList();
    QStringList shown;
    app->whenReady([] { return ProgramUnderX::openPopupMenu() != nullptr; },
                   [&] {
                       QMenu* menu = ProgramUnderX::openPopupMenu();
                       shown = actionTexts(*menu);
                       menu->close();
                   });
    app->clickScreen(list.viewport()->mapToGlobal(QPoint(20, list.lineHeight() / 2)), 3);
    EXPECT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, c.eventMenu);
}

TEST_P(LanguageE2e, FileDialogAndMessage)
{
    const LanguageCase& c = GetParam();
    // A file without a profile, imported through Qt's dialog: the dialog speaks the language,
    // and so does the message that refuses the file.
    std::ofstream(app->file("other.ini")) << "[Other]\r\nKey=1\r\n";
    QString message;
    app->program().windowPort().presenter = [&](const QString&, const QString& text) {
        message = text;
    };
    QStringList buttons;
    bool answered = false;
    app->whenReady(
        [] { return qobject_cast<QFileDialog*>(ProgramUnderX::openModalDialog()) != nullptr; },
        [&] {
            for (const QPushButton* button :
                 ProgramUnderX::openModalDialog()->findChildren<QPushButton*>())
                buttons << button->text();
            app->typeText("other.ini");
            for (int tries = 0; tries < 3 && ProgramUnderX::openModalDialog(); ++tries)
                app->tapKey(XK_Return);
            answered = ProgramUnderX::openModalDialog() == nullptr;
        });
    app->clickEntry(layout().mainEntries[14]);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.openButton)))
        << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.cancelButton)))
        << buttons.join('|').toStdString();
    EXPECT_TRUE(waitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, QString::fromUtf8(c.noProfile));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageE2e, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace virevur::test
