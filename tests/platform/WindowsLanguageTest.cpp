// The user's display language as the Windows programs read it (under Wine: the one Wine takes
// from the environment it was started in).
#include "platform/windows/WindowsLanguage.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string_view>

namespace virevur
{
namespace
{

using test::TempDir;
using test::writeBytes;

std::wstring wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(WindowsLanguageTest, TheDisplayLanguageIsTheNameOfTheUsersUiLanguage)
{
    const std::string name = userUiLanguageName();
    ASSERT_FALSE(name.empty());
    const LANGID ui = GetUserDefaultUILanguage();
    const LCID named = LocaleNameToLCID(wide(name).c_str(), 0);
    ASSERT_NE(named, 0u) << name << " is no locale name";
    EXPECT_EQ(PRIMARYLANGID(LANGIDFROMLCID(named)), PRIMARYLANGID(ui)) << name;
    EXPECT_EQ(languageOfLocale(name) == UiLanguage::Chinese, PRIMARYLANGID(ui) == LANG_CHINESE)
        << name;
}

// Run by the build's tests on a desktop of each language (VIREVUR_TEST_DESKTOP_LANGUAGE: zh or
// en): the programs speak the desktop's language when neither --lang nor the key says otherwise.
TEST(WindowsLanguageTest, TheProgramsLanguageFollowsTheDesktop)
{
    const char* expected = std::getenv("VIREVUR_TEST_DESKTOP_LANGUAGE");
    if (!expected)
        GTEST_SKIP() << "needs VIREVUR_TEST_DESKTOP_LANGUAGE=zh|en and the desktop's locale";
    const bool chinese = std::string_view(expected) == "zh";
    const std::string name = userUiLanguageName();
    EXPECT_EQ(name.starts_with("zh-"), chinese) << name;
    TempDir dir;
    EXPECT_EQ(windowsProgramLanguage(std::nullopt, dir / "config.ini"),
              chinese ? UiLanguage::Chinese : UiLanguage::English)
        << name;
    writeBytes(dir / "config.ini", "[Desktop]\r\nLanguage=auto\r\n");
    EXPECT_EQ(windowsProgramLanguage(LanguageSetting::Auto, dir / "config.ini"),
              chinese ? UiLanguage::Chinese : UiLanguage::English)
        << name;
}

// What a start decides, the Language key written into config.ini where the case has one. With
// neither the option nor the key, the display language decides.
TEST(WindowsLanguageTest, OptionAndKeyDecideBeforeTheDisplayLanguage)
{
    using S = LanguageSetting;
    TempDir dir;
    const auto config = dir / "config.ini";
    const UiLanguage desktop = languageOfLocale(userUiLanguageName());
    const struct {
        std::optional<S> option;
        const char* key;
        UiLanguage expected;
    } cases[] = {
        {{}, nullptr, desktop},
        {{}, "auto", desktop},
        {S::Auto, "", desktop},
        {{}, "en", UiLanguage::English},
        {{}, "zh", UiLanguage::Chinese},
        {S::Auto, "ZH", UiLanguage::Chinese},
        {S::English, "zh", UiLanguage::English},
        {S::Chinese, "en", UiLanguage::Chinese},
        {S::Chinese, nullptr, UiLanguage::Chinese},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(config);
        if (c.key)
            writeBytes(config, std::string("[Desktop]\r\nLanguage=") + c.key + "\r\n");
        EXPECT_EQ(windowsProgramLanguage(c.option, config), c.expected)
            << (c.key ? c.key : "(no file)");
    }
}

} // namespace
} // namespace virevur
