#include "platform/Language.h"

#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace virevur
{

namespace
{

std::string trimmedLower(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<LanguageSetting> languageSettingFromOption(std::string_view value)
{
    const std::string word = trimmedLower(value);
    if (word == "auto")
        return LanguageSetting::Auto;
    if (word == "zh")
        return LanguageSetting::Chinese;
    if (word == "en")
        return LanguageSetting::English;
    return std::nullopt;
}

LanguageSetting languageSettingFromKey(std::string_view value)
{
    return languageSettingFromOption(value).value_or(LanguageSetting::Auto);
}

UiLanguage languageOfLocale(std::string_view localeName)
{
    // The language is the name's first part, before a territory, script, encoding or modifier.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    return trimmedLower(language) == "zh" ? UiLanguage::Chinese : UiLanguage::English;
}

UiLanguage chooseLanguage(std::optional<LanguageSetting> option, LanguageSetting key,
                          std::string_view desktopLocale)
{
    for (const LanguageSetting setting : {option.value_or(LanguageSetting::Auto), key}) {
        if (setting == LanguageSetting::Chinese)
            return UiLanguage::Chinese;
        if (setting == LanguageSetting::English)
            return UiLanguage::English;
    }
    return languageOfLocale(desktopLocale);
}

LanguageSetting languageSettingIn(const std::filesystem::path& configPath)
{
    const auto value = IniDocument::load(configPath).value(kLanguageSection, kLanguageKey);
    return languageSettingFromKey(value.value_or(std::string()));
}

UiLanguage programLanguageFrom(std::optional<LanguageSetting> option,
                               const std::filesystem::path& configPath,
                               const std::function<std::string()>& desktopLocale)
{
    if (option && *option != LanguageSetting::Auto)
        return chooseLanguage(option, LanguageSetting::Auto, {});
    const LanguageSetting key = languageSettingIn(configPath);
    if (key != LanguageSetting::Auto)
        return chooseLanguage(option, key, {});
    return languageOfLocale(desktopLocale ? desktopLocale() : std::string());
}

bool languageOptionIn(std::span<const char* const> arguments,
                      std::optional<LanguageSetting>& option, std::string& badArgument)
{
    constexpr std::string_view name = "--lang";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        std::string_view value;
        if (argument == name) {
            if (i + 1 >= arguments.size() || !arguments[i + 1]) {
                badArgument = argument;
                return false;
            }
            value = arguments[++i];
        } else if (argument.starts_with(name) && argument.substr(name.size()).starts_with('=')) {
            value = argument.substr(name.size() + 1);
        } else {
            continue;
        }
        const auto setting = languageSettingFromOption(value);
        if (!setting) {
            badArgument = argument == name ? std::string(name) + ' ' + std::string(value)
                                           : std::string(argument);
            return false;
        }
        option = setting;
    }
    return true;
}

std::filesystem::path skinsDirForLanguage(const ProgramPaths& paths, UiLanguage language)
{
    const bool usersOwnSkins =
        paths.layout == ProgramPaths::Layout::PerUser && paths.skinsDir == paths.appDir / "skins";
    if (language != UiLanguage::English || usersOwnSkins || paths.skinsDir.empty())
        return paths.skinsDir;
    const std::filesystem::path english = paths.skinsDir.parent_path() / kEnglishSkinsFolderName;
    std::error_code error;
    return std::filesystem::is_directory(english, error) ? english : paths.skinsDir;
}

} // namespace virevur
