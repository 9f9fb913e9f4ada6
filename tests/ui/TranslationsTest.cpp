// The program's languages: the English catalogue carried in the executable, Qt's own
// translations, and the core's Chinese texts as the window shows them.
#include "ui/Translations.h"
#include "app/Program.h"
#include "device/SettingsUploader.h"
#include "macros/MacroEventText.h"
#include "macros/MacroFile.h"
#include "macros/OwnerDrawnMenu.h"
#include "profiles/ProfileExchange.h"
#include "ui/CEditableListBox.h"
#include "ui/TextCatalogue.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace virevur
{
namespace
{

// Installs a language's translators for one test and takes them away again.
class TranslationsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A translator removes itself from the application when it is deleted.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    }
};

void collectTexts(const std::vector<MenuResourceItem>& items, std::vector<std::string>& texts)
{
    for (const MenuResourceItem& item : items) {
        texts.push_back(item.text);
        collectTexts(item.items, texts);
    }
}

// Every text of the core that reaches the window: the messages, the menus' entries (their popups'
// own names are never shown) and the event list's word.
std::vector<std::string> shownCoreTexts()
{
    std::vector<std::string> texts = {
        kNoMacrosMessage,
        kCannotWriteMacrosMessage,
        ProfileExchange::kCannotWriteMessage,
        ProfileExchange::kNoProfileMessage,
        std::string(kRefusedCodeMessage),
        "找不到配置文件",
        "加载ini错误！",
        Program::insertMousePrompt().toStdString(),
        macroKeyName(0),
    };
    for (const MenuResource* menu : {&eventListMenuResource(), &trayMenuResource()})
        for (const MenuResourceItem& popup : menu->items)
            collectTexts(popup.items, texts);
    return texts;
}

TEST_F(TranslationsTest, EveryShownCoreTextHasAnEnglishTranslation)
{
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::English));
    const auto keys = coreTextKeys();
    for (const std::string& text : shownCoreTexts()) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), text), keys.end())
            << '"' << text << "\" is not among the texts the window translates";
        const QString english = translatedCoreText(text);
        EXPECT_FALSE(english.isEmpty()) << text;
        EXPECT_NE(english, QString::fromStdString(text)) << text;
        // An English text has nothing Chinese left in it.
        EXPECT_FALSE(english.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            << english.toStdString();
    }
}

// The window without Qt reads the same catalogue from its build-time table: it must answer as Qt
// does, for every text the Qt window translates.
TEST_F(TranslationsTest, TheTableWithoutQtAnswersAsQtsCatalogue)
{
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::English));
    for (const CatalogueEntry& entry : englishCatalogue()) {
        const std::string context(entry.context);
        const std::string source(entry.source);
        EXPECT_EQ(QCoreApplication::translate(context.c_str(), source.c_str()).toStdString(),
                  entry.translation)
            << context << ' ' << source;
    }
    for (const char* key : coreTextKeys())
        EXPECT_EQ(englishText(kCoreTextContext, key), translatedCoreText(key).toStdString()) << key;
    const std::string unnamed = "[↓]" + macroKeyName(0);
    EXPECT_EQ(eventLineIn(UiLanguage::English, unnamed),
              translatedEventLine(unnamed).toStdString());
}

TEST_F(TranslationsTest, ChineseShowsTheSourceTextsUnchanged)
{
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::Chinese));
    for (const std::string& text : shownCoreTexts())
        EXPECT_EQ(translatedCoreText(text).toStdString(), text);
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "驱动运行中..."),
              QStringLiteral("驱动运行中..."));
}

TEST_F(TranslationsTest, QtsOwnTextsFollowTheLanguage)
{
    // Qt's own buttons and file dialogs: Chinese from the system's Qt translations.
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::Chinese));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("打开(&O)"));
    TearDown();
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::English));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "停止"), QStringLiteral("Stop"));
}

TEST_F(TranslationsTest, EventLinesTranslateTheWordButKeepWhatTheEditorGave)
{
    ASSERT_TRUE(installTranslators(*QCoreApplication::instance(), UiLanguage::English));
    const std::string unnamed = "[↓]" + macroKeyName(0);
    EXPECT_EQ(translatedEventLine(unnamed), QStringLiteral("[↓]Not recordable"));
    EXPECT_EQ(translatedEventLine("[↑]Left_Key"), QStringLiteral("[↑]Left_Key"));
    EXPECT_EQ(translatedEventLine("    30ms"), QStringLiteral("    30ms"));

    CEditableListBox list(nullptr);
    list.appendLine(unnamed);
    list.appendLine("    30ms");
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("[↓]Not recordable"));
    // The editor reads back exactly what it wrote, in every language.
    EXPECT_EQ(list.lineText(0), unnamed);
    EXPECT_EQ(list.lineText(1), "    30ms");
}

TEST(LanguageOptionTest, TakesTheOptionOutOfTheArguments)
{
    const struct {
        QStringList arguments;
        bool ok;
        std::optional<LanguageSetting> option;
        QStringList rest;
    } cases[] = {
        {{"virevur", "--hidden"}, true, {}, {"virevur", "--hidden"}},
        {{"virevur", "--lang", "en", "--hidden"},
         true,
         LanguageSetting::English,
         {"virevur", "--hidden"}},
        {{"virevur", "--lang=zh"}, true, LanguageSetting::Chinese, {"virevur"}},
        {{"virevur", "--lang=en", "--lang=auto"}, true, LanguageSetting::Auto, {"virevur"}},
        {{"virevur", "--lang=fr"}, false, {}, {}},
        {{"virevur", "--lang"}, false, {}, {}},
    };
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        std::optional<LanguageSetting> option;
        QString bad;
        EXPECT_EQ(takeLanguageOption(arguments, option, bad), c.ok)
            << c.arguments.join(' ').toStdString();
        if (!c.ok) {
            EXPECT_TRUE(bad.startsWith(QStringLiteral("--lang")));
            continue;
        }
        EXPECT_EQ(option, c.option);
        EXPECT_EQ(arguments, c.rest);
    }
}

} // namespace
} // namespace virevur
