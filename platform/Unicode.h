#pragma once

#include <string>
#include <string_view>

namespace virevur
{

// Appends the UTF-8 encoding of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, so the result is always valid UTF-8.
std::string utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD, so texts from controls
// and files convert without loss of what is valid.
std::u16string utf8ToUtf16(std::string_view text);

} // namespace virevur
