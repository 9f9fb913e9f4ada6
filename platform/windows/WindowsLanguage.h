#pragma once

#include "platform/Language.h"

#include <filesystem>
#include <optional>
#include <string>

namespace virevur
{

// The user's display language as a locale name ("zh-CN", "en-US"): the first of the user's
// preferred UI languages, else the user's default locale; empty when the system names neither.
std::string userUiLanguageName();

// The language of a start of a Windows program: --lang, else the Language key of config.ini at
// configPath, else the user's display language (a zh name is Chinese, every other English).
UiLanguage windowsProgramLanguage(std::optional<LanguageSetting> option,
                                  const std::filesystem::path& configPath);

} // namespace virevur
