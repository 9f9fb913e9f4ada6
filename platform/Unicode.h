#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace virevur
{

// Appends the UTF-8 encoding of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// Decodes one UTF-8 sequence at text[i] (i < text.size()); returns its length, or 0 when it is not
// a valid, shortest-form encoding of a scalar value (out is then unchanged).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& out);

// UTF-8 to UTF-16; each byte that does not decode becomes U+FFFD, as the INI reader reads it.
std::u16string utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, so the result is always valid UTF-8.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace virevur
