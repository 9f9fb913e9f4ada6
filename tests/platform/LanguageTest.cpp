#include "platform/Language.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

using test::TempDir;
using test::writeBytes;

TEST(LanguageTest, EveryChineseLocaleIsChineseAndEveryOtherEnglish)
{
    const struct {
        const char* locale;
        UiLanguage expected;
    } cases[] = {
        {"zh_CN", UiLanguage::Chinese},
        {"zh_TW.UTF-8", UiLanguage::Chinese},
        {"zh-Hant-HK", UiLanguage::Chinese},
        {"zh", UiLanguage::Chinese},
        {"ZH_cn", UiLanguage::Chinese},
        {"zh@pinyin", UiLanguage::Chinese},
        {"en_US.UTF-8", UiLanguage::English},
        {"de_DE", UiLanguage::English},
        {"ja-JP", UiLanguage::English},
        {"C", UiLanguage::English},
        {"POSIX", UiLanguage::English},
        {"", UiLanguage::English},
        // A language whose code merely starts with the letters is not Chinese.
        {"zha_CN", UiLanguage::English},
        {"zu_ZA", UiLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageOfLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

TEST(LanguageTest, KeyValuesAndBadValuesFallBackToTheDesktop)
{
    const struct {
        const char* value;
        LanguageSetting expected;
    } cases[] = {
        {"auto", LanguageSetting::Auto},    {"zh", LanguageSetting::Chinese},
        {"en", LanguageSetting::English},   {" EN ", LanguageSetting::English},
        {"Zh", LanguageSetting::Chinese},   {"", LanguageSetting::Auto},
        {"english", LanguageSetting::Auto}, {"zh_CN", LanguageSetting::Auto},
        {"1", LanguageSetting::Auto},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageSettingFromKey(c.value), c.expected) << '"' << c.value << '"';
    // The option takes the same words but refuses anything else.
    EXPECT_EQ(languageSettingFromOption("en"), LanguageSetting::English);
    EXPECT_EQ(languageSettingFromOption("auto"), LanguageSetting::Auto);
    EXPECT_FALSE(languageSettingFromOption("english"));
    EXPECT_FALSE(languageSettingFromOption(""));
}

TEST(LanguageTest, OptionOverridesKeyWhichOverridesTheDesktop)
{
    using S = LanguageSetting;
    const struct {
        std::optional<S> option;
        S key;
        const char* locale;
        UiLanguage expected;
    } cases[] = {
        {{}, S::Auto, "zh_CN.UTF-8", UiLanguage::Chinese},
        {{}, S::Auto, "en_US.UTF-8", UiLanguage::English},
        {{}, S::English, "zh_CN.UTF-8", UiLanguage::English},
        {{}, S::Chinese, "en_US.UTF-8", UiLanguage::Chinese},
        {S::English, S::Chinese, "zh_CN", UiLanguage::English},
        {S::Chinese, S::English, "en_US", UiLanguage::Chinese},
        {S::Auto, S::English, "zh_CN", UiLanguage::English},
        {S::Auto, S::Auto, "fr_FR", UiLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseLanguage(c.option, c.key, c.locale), c.expected) << c.locale;
}

TEST(LanguageTest, KeyIsReadFromTheDesktopSectionOfConfigIni)
{
    TempDir dir;
    const auto config = dir / "config.ini";
    EXPECT_EQ(languageSettingIn(config), LanguageSetting::Auto); // no file
    writeBytes(config, "[Init]\r\nCurConfig=1\r\n[desktop]\r\nNotify=0\r\nlanguage=en\r\n");
    EXPECT_EQ(languageSettingIn(config), LanguageSetting::English);
    writeBytes(config, "[Desktop]\r\nLanguage=klingon\r\n");
    EXPECT_EQ(languageSettingIn(config), LanguageSetting::Auto);
    writeBytes(config, "[Init]\r\nLanguage=zh\r\n");
    EXPECT_EQ(languageSettingIn(config), LanguageSetting::Auto); // another section's key
}

TEST(LanguageTest, EnglishReadsTheEnglishSkinUnlessTheUserHasOwnSkins)
{
    TempDir dir;
    const auto installed = dir / "share";
    std::filesystem::create_directories(installed / "skins");
    ProgramPaths portable = ProgramPaths::fromAppDir(installed);
    ProgramPaths perUser;
    perUser.layout = ProgramPaths::Layout::PerUser;
    perUser.appDir = dir / "home";
    perUser.skinsDir = installed / "skins";

    // No English folder installed: the default skins in every language.
    EXPECT_EQ(skinsDirForLanguage(portable, UiLanguage::English), installed / "skins");

    std::filesystem::create_directories(installed / "skins-en");
    EXPECT_EQ(skinsDirForLanguage(portable, UiLanguage::English), installed / "skins-en");
    EXPECT_EQ(skinsDirForLanguage(portable, UiLanguage::Chinese), installed / "skins");
    EXPECT_EQ(skinsDirForLanguage(perUser, UiLanguage::English), installed / "skins-en");
    EXPECT_EQ(skinsDirForLanguage(perUser, UiLanguage::Chinese), installed / "skins");

    // The user's own skins win over both.
    perUser.skinsDir = perUser.appDir / "skins";
    EXPECT_EQ(skinsDirForLanguage(perUser, UiLanguage::English), perUser.appDir / "skins");
}

} // namespace
} // namespace virevur
