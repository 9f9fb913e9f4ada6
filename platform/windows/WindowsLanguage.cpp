#include "platform/windows/WindowsLanguage.h"

#include "platform/Unicode.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace virevur
{

namespace
{

std::string utf8(std::wstring_view text)
{
    return utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

} // namespace

std::string userUiLanguageName()
{
    // The list is names separated by nulls, ending with two; the first is the one in use.
    ULONG count = 0;
    ULONG length = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) && length > 0) {
        std::vector<wchar_t> names(length);
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length) &&
            count > 0 && names[0] != L'\0')
            return utf8(std::wstring_view(names.data()));
    }
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) > 0)
        return utf8(locale);
    return {};
}

UiLanguage windowsProgramLanguage(std::optional<LanguageSetting> option,
                                  const std::filesystem::path& configPath)
{
    return programLanguageFrom(option, configPath, userUiLanguageName);
}

} // namespace virevur
