#pragma once

#include "platform/Language.h"

#include <span>
#include <string>
#include <string_view>

namespace virevur
{

// The program's own texts in English for the window without a toolkit of translations (the
// Win32 one): the same catalogue the Qt window loads, made into a table of UTF-8 texts when the
// program is built. A text is found by the context the catalogue keeps it under and its Chinese
// source text, exactly as the Qt window asks for it.
struct CatalogueEntry {
    std::string_view context;
    std::string_view source;
    std::string_view translation;
};

// The contexts of the catalogue.
inline constexpr std::string_view kCoreTextContext = "CoreText";
inline constexpr std::string_view kMainWindowContext = "MainWindow";
inline constexpr std::string_view kNotificationContext = "Notification";

// Every finished translation of the catalogue, ordered by context, then source (byte order).
std::span<const CatalogueEntry> englishCatalogue();

// The English of a text; the text itself when the catalogue has none (as the toolkit answers).
std::string_view englishText(std::string_view context, std::string_view source);

// A text as the program shows it in a language: Chinese is the source language.
std::string_view textIn(UiLanguage language, std::string_view context, std::string_view source);

// A text with every "%1" replaced by the value.
std::string withArgument(std::string_view text, std::string_view value);

// A line of the macro editor's event list as shown: the press or release arrow kept, the key's
// name translated when it is one of the core's words ("不可录制"); delay lines and key names
// stay as they are.
std::string eventLineIn(UiLanguage language, std::string_view line);

} // namespace virevur
