#pragma once

#include "platform/Language.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

class QCoreApplication;

namespace virevur
{

// Installs the translators of a language on the application, before any window exists: Qt's own
// (its dialogs, message boxes and edit menus) from the system's Qt translations, and for English
// the program's catalogue, carried in the executable. Chinese is the program's source language
// and needs no catalogue of its own. A missing Qt translation leaves Qt's texts in English.
// Returns false when the program's own catalogue could not be loaded. Window thread.
bool installTranslators(QCoreApplication& app, UiLanguage language);

// The desktop's language as Qt reads it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): the first of the
// user's languages, e.g. "zh-CN" or "en-US".
QString desktopLocaleName();

// Takes "--lang VALUE" and "--lang=VALUE" out of a program's arguments (the last one counts).
// Returns false, with the offending argument in badArgument, for a value other than auto, zh or
// en, and for a --lang without its value.
bool takeLanguageOption(QStringList& arguments, std::optional<LanguageSetting>& option,
                        QString& badArgument);

// The language of a start: --lang, else the Language key of config.ini at configPath, else the
// desktop's.
UiLanguage programLanguage(std::optional<LanguageSetting> option,
                           const std::filesystem::path& configPath);

// The Qt translation file name of a language, without the ".qm": "qtbase_zh_CN" or "qtbase_en".
QString qtTranslationName(UiLanguage language);

// Texts the toolkit-free core keeps in Chinese: its messages and menu resources and the event
// list's word for a key without a name. The core never translates; the window translates them
// here when it shows them, so the core stays free of the toolkit.
QString translatedCoreText(std::string_view chinese);

// Every core text translatedCoreText() knows.
std::span<const char* const> coreTextKeys();

// A line of the macro editor's event list as shown: the press or release arrow kept, the key's
// name translated when it is a word ("不可录制"); delay lines and key names stay as they are.
QString translatedEventLine(std::string_view line);

} // namespace virevur
