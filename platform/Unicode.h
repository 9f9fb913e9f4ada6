#pragma once

#include <cstddef>
#include <filesystem>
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

// Every path that comes from text (a command line, a setting, a name the program makes up) is
// UTF-8 text: this makes it a path on every system. A plain std::filesystem::path(std::string)
// reads the bytes in the system's narrow code page on Windows, which turns 导出.ini into mojibake.
std::filesystem::path pathFromUtf8(std::string_view text);

// A path as UTF-8 text, for messages and for names the program builds from it; the inverse of
// pathFromUtf8 (path::string() on Windows converts to the narrow code page, and fails on names it
// cannot hold).
std::string utf8FromPath(const std::filesystem::path& path);

} // namespace virevur
