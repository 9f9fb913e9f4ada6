#include "platform/Language.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(LanguageTest, OptionThenKeyThenDesktopAndEachAskedOnlyWhenNeeded)
{
    using S = LanguageSetting;
    TempDir dir;
    const auto config = dir / "config.ini";
    const struct {
        std::optional<S> option;
        const char* key; // nullptr: no config.ini at all
        const char* desktop;
        UiLanguage expected;
        bool keyDecides;    // the desktop is not asked
        bool optionDecides; // nor is the file read (an unreadable one would not matter)
    } cases[] = {
        {{}, nullptr, "zh-CN", UiLanguage::Chinese, false, false},
        {{}, nullptr, "en-US", UiLanguage::English, false, false},
        {{}, "auto", "zh-TW", UiLanguage::Chinese, false, false},
        {{}, "klingon", "zh-Hans-CN", UiLanguage::Chinese, false, false},
        {{}, "en", "zh-CN", UiLanguage::English, true, false},
        {{}, "zh", "de-DE", UiLanguage::Chinese, true, false},
        {S::Auto, "zh", "en-GB", UiLanguage::Chinese, true, false},
        {S::Auto, nullptr, "", UiLanguage::English, false, false},
        {S::English, "zh", "zh-CN", UiLanguage::English, true, true},
        {S::Chinese, "en", "en-US", UiLanguage::Chinese, true, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(config);
        if (c.key)
            writeBytes(config, std::string("[Desktop]\r\nLanguage=") + c.key + "\r\n");
        int desktopAsked = 0;
        const auto desktop = [&] {
            ++desktopAsked;
            return std::string(c.desktop);
        };
        const auto path = c.optionDecides ? dir / "no-such-folder" / "config.ini" : config;
        EXPECT_EQ(programLanguageFrom(c.option, path, desktop), c.expected)
            << (c.key ? c.key : "(no file)") << ' ' << c.desktop;
        EXPECT_EQ(desktopAsked, c.keyDecides ? 0 : 1) << (c.key ? c.key : "(no file)");
    }
}

TEST(LanguageTest, LangOptionAmongTheArguments)
{
    using S = LanguageSetting;
    const struct {
        std::vector<const char*> arguments; // after the program's name
        bool accepted;
        std::optional<S> expected; // or the bad argument's text below
        const char* bad;
    } cases[] = {
        {{}, true, std::nullopt, ""},
        {{"--hidden"}, true, std::nullopt, ""},
        {{"--lang", "en"}, true, S::English, ""},
        {{"--lang=zh"}, true, S::Chinese, ""},
        {{"--hidden", "--lang=AUTO"}, true, S::Auto, ""},
        {{"--lang", "zh", "--lang=en"}, true, S::English, ""},
        {{"--screenshots", "shots", "--lang", "en"}, true, S::English, ""},
        // Not ours: left for the program's other options.
        {{"--language=fr", "--langx"}, true, std::nullopt, ""},
        {{"--lang"}, false, std::nullopt, "--lang"},
        {{"--lang", "fr"}, false, std::nullopt, "--lang fr"},
        {{"--lang="}, false, std::nullopt, "--lang="},
        {{"--lang=english"}, false, std::nullopt, "--lang=english"},
        {{"--lang=en", "--lang", "xx"}, false, std::nullopt, "--lang xx"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"virevur"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::optional<S> option;
        std::string bad;
        EXPECT_EQ(languageOptionIn(argv, option, bad), c.accepted) << argv.size();
        if (c.accepted)
            EXPECT_EQ(option, c.expected) << argv.size();
        else
            EXPECT_EQ(bad, c.bad);
    }
}

} // namespace
} // namespace virevur
