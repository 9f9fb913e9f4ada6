#pragma once

#include "platform/DataPaths.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace virevur
{

// The languages the program speaks. Chinese is the source language of every text; English is a
// translation of it.
enum class UiLanguage { Chinese, English };

// What the user asked for: "auto" follows the desktop, "zh" and "en" force a language.
enum class LanguageSetting { Auto, Chinese, English };

// Where config.ini keeps the setting (beside the desktop's other settings).
inline constexpr const char* kLanguageSection = "Desktop";
inline constexpr const char* kLanguageKey = "Language";

// The value of a Language key: "auto", "zh" or "en" (in any case, surrounding blanks ignored).
// Anything else, and an empty or missing value, is Auto: a mistyped key never makes the program
// unusable, it only leaves the choice to the desktop.
LanguageSetting languageSettingFromKey(std::string_view value);

// The value of --lang: the same words; anything else is no setting at all (a usage error).
std::optional<LanguageSetting> languageSettingFromOption(std::string_view value);

// The language of a desktop locale name as the toolkit reports it ("zh_CN", "zh-Hant-TW",
// "en_US.UTF-8", "C"): Chinese for every zh locale, English for every other.
UiLanguage languageOfLocale(std::string_view localeName);

// The one decision: the command line's --lang wins over the Language key, which wins over the
// desktop's locale; Auto at either level passes the choice on.
UiLanguage chooseLanguage(std::optional<LanguageSetting> option, LanguageSetting key,
                          std::string_view desktopLocale);

// The Language key of config.ini; Auto when the file, the section or the key is missing.
LanguageSetting languageSettingIn(const std::filesystem::path& configPath);

// The language of a start: --lang, else the Language key of config.ini at configPath, else the
// desktop's locale name as desktopLocale gives it. Each is asked only when the one before leaves
// the choice open.
UiLanguage programLanguageFrom(std::optional<LanguageSetting> option,
                               const std::filesystem::path& configPath,
                               const std::function<std::string()>& desktopLocale);

// The --lang option among a program's arguments (the program's name first), "--lang VALUE" or
// "--lang=VALUE"; the last one counts, and option stays as it is without one. Returns false,
// with the offending argument in badArgument, for a value other than auto, zh or en, and for a
// --lang without its value.
bool languageOptionIn(std::span<const char* const> arguments,
                      std::optional<LanguageSetting>& option, std::string& badArgument);

// The folder of the English variant of the default skin, beside the Chinese "skins" folder.
inline constexpr const char* kEnglishSkinsFolderName = "skins-en";

// The skin folder to read for a language. A skin folder of the user's own (the per-user layout's
// configHome/virevur/skins) is theirs in every language. Otherwise English reads the English
// folder beside the default skins when it exists; Chinese, and an installation without the
// English folder, read the default skins.
std::filesystem::path skinsDirForLanguage(const ProgramPaths& paths, UiLanguage language);

} // namespace virevur
