#include "platform/IniFile.h"

#include "platform/FileIo.h"
#include "platform/Gb18030Table.h"
#include "platform/IniRecovery.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace virevur
{

namespace
{

// ---------------------------------------------------------------------------------------------
// Text helpers

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 / UTF-16

constexpr char32_t kReplacement = 0xFFFD;

bool isValidUtf8(std::string_view text)
{
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Valid UTF-8 in, the same out; each byte that does not decode becomes U+FFFD.
std::string sanitizedUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            appendUtf8(out, kReplacement);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// UTF-16LE bytes (even length) to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16LeToUtf8(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                         (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    return utf16ToUtf8(units);
}

void appendUtf16Le(std::string& out, char16_t u)
{
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

std::string utf8ToUtf16Le(std::string_view text)
{
    std::string out;
    for (char16_t u : utf8ToUtf16(text))
        appendUtf16Le(out, u);
    return out;
}

// Number of UTF-16 code units of a UTF-8 character of the given byte length.
std::size_t utf16Units(std::size_t utf8Length)
{
    return utf8Length == 4 ? 2 : 1;
}

// ---------------------------------------------------------------------------------------------
// GB18030, from the program's own table: the same bytes on every system (Windows has the code
// page only where it is installed, and Wine has none).

constexpr std::uint32_t kFourByteBmpEnd = 39420;      // linear indices 0x81308130 to 0x8431A439
constexpr std::uint32_t kSupplementaryStart = 189000; // linear index of 0x90308130
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

bool isTrail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

std::size_t trailIndex(unsigned char c)
{
    return c < 0x80 ? c - 0x40u : c - 0x41u;
}

// The character of a four-byte code's linear index, or 0 when it has none.
char32_t fourByteCharacter(std::uint32_t index)
{
    if (index >= kSupplementaryStart) {
        const std::uint32_t codePoint = 0x10000 + (index - kSupplementaryStart);
        return codePoint <= 0x10FFFF ? codePoint : 0;
    }
    if (index >= kFourByteBmpEnd)
        return 0;
    const gb18030::FourByteRun* begin = gb18030::kFourByteRuns;
    const gb18030::FourByteRun* end = begin + gb18030::kFourByteRunCount;
    const auto* run = std::upper_bound(begin, end, index,
                                       [](std::uint32_t i, const auto& r) { return i < r.first; });
    if (run == begin)
        return 0;
    --run;
    return index < run->first + run->length ? run->codePoint + (index - run->first) : 0;
}

// GB18030 bytes to UTF-8. A sequence that does not decode costs one byte and yields U+FFFD.
std::string gb18030ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b1 = static_cast<unsigned char>(bytes[i]);
        if (b1 < 0x80) {
            out += static_cast<char>(b1);
            ++i;
            continue;
        }
        char32_t c = 0;
        std::size_t length = 1;
        if (b1 >= 0x81 && b1 <= 0xFE && i + 1 < bytes.size()) {
            const auto b2 = static_cast<unsigned char>(bytes[i + 1]);
            if (isTrail(b2)) {
                c = gb18030::kTwoByte[(b1 - 0x81u) * gb18030::kTrailCount + trailIndex(b2)];
                length = 2;
            } else if (b2 >= 0x30 && b2 <= 0x39 && i + 3 < bytes.size()) {
                const auto b3 = static_cast<unsigned char>(bytes[i + 2]);
                const auto b4 = static_cast<unsigned char>(bytes[i + 3]);
                if (b3 >= 0x81 && b3 <= 0xFE && b4 >= 0x30 && b4 <= 0x39) {
                    const std::uint32_t index =
                        (((b1 - 0x81u) * 10 + (b2 - 0x30u)) * 126 + (b3 - 0x81u)) * 10 +
                        (b4 - 0x30u);
                    c = fourByteCharacter(index);
                    length = 4;
                }
            }
        }
        if (c == 0) {
            out += kUtf8Replacement;
            ++i;
        } else {
            appendUtf8(out, c);
            i += length;
        }
    }
    return out;
}

// The four bytes (big-endian in one number) of a four-byte code's linear index: the bytes count
// 0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39, the last fastest.
std::uint32_t fourByteCode(std::uint32_t index)
{
    const std::uint32_t b4 = index % 10;
    index /= 10;
    const std::uint32_t b3 = index % 126;
    index /= 126;
    const std::uint32_t b2 = index % 10;
    const std::uint32_t b1 = index / 10;
    return (0x81 + b1) << 24 | (0x30 + b2) << 16 | (0x81 + b3) << 8 | (0x30 + b4);
}

// Every character's GB18030 code (big-endian in the low bytes; 0: none), built once from the
// table: the BMP as an array, the few supplementary characters that have two-byte codes beside
// it. Two-byte codes first, so that the four-byte runs never take a character that has one.
struct Gb18030Encodings {
    std::vector<std::uint32_t> bmp = std::vector<std::uint32_t>(0x10000, 0);
    std::vector<std::pair<char32_t, std::uint32_t>> supplementary;
};

const Gb18030Encodings& gb18030Encodings()
{
    static const Gb18030Encodings table = [] {
        Gb18030Encodings codes;
        for (std::size_t k = 0; k < gb18030::kTwoByteCount; ++k) {
            const char32_t c = gb18030::kTwoByte[k];
            const std::size_t lead = 0x81 + k / gb18030::kTrailCount;
            const std::size_t trail = k % gb18030::kTrailCount;
            const auto code = static_cast<std::uint32_t>(
                lead << 8 | (trail < 0x3F ? trail + 0x40 : trail + 0x41));
            if (c >= 0x10000)
                codes.supplementary.emplace_back(c, code);
            else if (c != 0 && codes.bmp[c] == 0)
                codes.bmp[c] = code;
        }
        for (std::size_t r = 0; r < gb18030::kFourByteRunCount; ++r) {
            const gb18030::FourByteRun& run = gb18030::kFourByteRuns[r];
            for (std::uint32_t n = 0; n < run.length; ++n) {
                if (codes.bmp[run.codePoint + n] == 0)
                    codes.bmp[run.codePoint + n] = fourByteCode(run.first + n);
            }
        }
        return codes;
    }();
    return table;
}

std::uint32_t gb18030Code(char32_t c)
{
    const Gb18030Encodings& codes = gb18030Encodings();
    if (c < 0x10000)
        return codes.bmp[c];
    for (const auto& [character, code] : codes.supplementary) {
        if (character == c)
            return code;
    }
    return fourByteCode(kSupplementaryStart + (c - 0x10000));
}

// UTF-8 to GB18030. Each byte of a sequence that cannot be written (invalid UTF-8, a character
// without a code) becomes "?".
std::string utf8ToGb18030(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::uint32_t code = gb18030Code(c); code > 0xFFFF) {
            out += {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                    static_cast<char>(code >> 8), static_cast<char>(code)};
        } else if (code != 0) {
            out += {static_cast<char>(code >> 8), static_cast<char>(code)};
        } else {
            out.append(length, '?');
        }
        i += length;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Temporary files of a save

// This machine's name, so that writers on other machines sharing the folder (a home folder on a
// network file system) are told apart: their process numbers mean nothing here.
std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string text(name);
    // Only characters that cannot be mistaken for the name's separators or leave the folder.
    for (char& c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain)
            c = '_';
    }
    return text;
}

const std::string& thisHost()
{
    static const std::string host = hostName();
    return host;
}

bool allDigits(std::string_view text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

std::string IniDocument::temporaryName(const std::string& fileName, long pid, unsigned counter)
{
    return "." + fileName + "." + thisHost() + "." + std::to_string(pid) + "." +
           std::to_string(counter) + ".tmp";
}

std::optional<long> IniDocument::temporaryWriter(std::string_view entry, std::string_view fileName)
{
    // "." + fileName + "." + host + "." + pid + "." + counter + ".tmp", with this machine's host.
    const std::string prefix = "." + std::string(fileName) + "." + thisHost() + ".";
    constexpr std::string_view suffix = ".tmp";
    // The prefix and the suffix may not overlap (".config.ini.host.tmp" names no writer).
    if (entry.size() < prefix.size() + suffix.size() || !entry.starts_with(prefix) ||
        !entry.ends_with(suffix))
        return std::nullopt;
    std::string_view rest = entry.substr(prefix.size());
    rest.remove_suffix(suffix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !allDigits(rest.substr(0, dot)) ||
        !allDigits(rest.substr(dot + 1)))
        return std::nullopt;
    return std::stol(std::string(rest.substr(0, dot)));
}

void IniDocument::removeStaleTemporaries(const std::filesystem::path& directory,
                                         const std::string& fileName)
{
    // A writer killed between creating its temporary file and the rename leaves the file behind;
    // each later save of the same file clears those of writers that no longer run. A live
    // writer's file (this process's other threads included) is never touched, and a process that
    // has reused a dead writer's number only delays the clean-up until it ends.
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error)
        return;
    const long self = ::getpid();
    for (const auto& entry : entries) {
        const std::string name = utf8FromPath(entry.path().filename());
        const std::optional<long> writer = temporaryWriter(name, fileName);
        if (!writer || *writer == self || *writer <= 0)
            continue;
        if (::kill(static_cast<pid_t>(*writer), 0) == 0 || errno != ESRCH)
            continue;
        ::unlink(entry.path().c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// IniDocument

IniDocument IniDocument::load(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return IniDocument{};
    std::string bytes;
    if (error || !std::filesystem::is_regular_file(status) || !readWithRecovery(file, bytes)) {
        IniDocument document;
        document.m_unreadable = true;
        return document;
    }
    return parse(bytes);
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument document;

    // Split into lines in the file's own code units; CR, LF and CR LF each end a line.
    struct RawLine {
        std::string original;
        std::string ending;
    };
    std::vector<RawLine> raw;
    std::string_view body = bytes;
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       static_cast<unsigned char>(bytes[1]) == 0xFE;
    if (utf16) {
        document.m_encoding = Encoding::Utf16LeBom;
        body.remove_prefix(2);
        const std::size_t count = body.size() / 2;
        const auto unit = [&](std::size_t k) {
            return static_cast<unsigned>(static_cast<unsigned char>(body[2 * k]) |
                                         (static_cast<unsigned char>(body[2 * k + 1]) << 8));
        };
        std::size_t start = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const unsigned u = unit(k);
            if (u != '\r' && u != '\n')
                continue;
            std::string ending = u == '\r' ? "\r" : "\n";
            std::size_t next = k + 1;
            if (u == '\r' && next < count && unit(next) == '\n') {
                ending = "\r\n";
                ++next;
            }
            raw.push_back({std::string(body.substr(2 * start, 2 * (k - start))), ending});
            start = next;
            k = next - 1;
        }
        // The rest (and a stray odd byte) forms the last line, which has no line end.
        if (2 * start < body.size())
            raw.push_back({std::string(body.substr(2 * start)), ""});
    } else {
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            document.m_encoding = Encoding::Utf8Bom;
            body.remove_prefix(3);
        } else if (isValidUtf8(bytes)) {
            document.m_encoding = Encoding::Utf8;
        } else {
            // GB18030 never uses CR or LF inside a multi-byte character, so lines can be split
            // on the bytes.
            document.m_encoding = Encoding::Gb18030;
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c != '\r' && c != '\n')
                continue;
            std::string ending(1, c);
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
                ending = "\r\n";
                ++i;
            }
            raw.push_back({std::string(body.substr(start, i + 1 - ending.size() - start)), ending});
            start = i + 1;
        }
        if (start < body.size())
            raw.push_back({std::string(body.substr(start)), ""});
    }

    document.m_lines.reserve(raw.size());
    for (auto& rawLine : raw) {
        Line line;
        switch (document.m_encoding) {
        case Encoding::Utf16LeBom:
            line.text = utf16LeToUtf8(rawLine.original);
            break;
        case Encoding::Gb18030:
            line.text = gb18030ToUtf8(rawLine.original);
            break;
        default:
            line.text = sanitizedUtf8(rawLine.original);
            break;
        }
        line.original = std::move(rawLine.original);
        line.ending = std::move(rawLine.ending);

        std::string_view text = trimmed(line.text);
        if (!text.empty() && text.front() == '[') {
            const std::size_t close = text.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                line.kind = Line::Kind::Section;
                line.section = std::string(trimmed(text.substr(1, close - 1)));
            }
        }
        if (line.kind == Line::Kind::Other && !text.empty() && text.front() != ';') {
            const std::size_t equals = text.find('=');
            if (equals != std::string_view::npos) {
                line.kind = Line::Kind::Key;
                line.key = std::string(trimmed(text.substr(0, equals)));
            }
        }
        document.m_lines.push_back(std::move(line));
    }
    document.m_endsWithNewline =
        document.m_lines.empty() || !document.m_lines.back().ending.empty();
    return document;
}

std::optional<std::size_t> IniDocument::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Section &&
            equalsIgnoringCase(m_lines[i].section, section))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t sectionLine, std::string_view key) const
{
    for (std::size_t i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Section)
            break;
        if (m_lines[i].kind == Line::Kind::Key && equalsIgnoringCase(m_lines[i].key, key))
            return i;
    }
    return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section).has_value();
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto sectionLine = findSection(section);
    if (!sectionLine)
        return std::nullopt;
    const auto keyLine = findKey(*sectionLine, key);
    if (!keyLine)
        return std::nullopt;
    const std::string& text = m_lines[*keyLine].text;
    std::string_view value = trimmed(std::string_view(text).substr(text.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniDocument::read(std::string_view section, std::string_view key,
                              std::size_t bufferSize) const
{
    const auto found = value(section, key);
    if (!found || bufferSize <= 1)
        return {};
    // The buffer holds bufferSize - 1 UTF-16 code units and the terminator; a character that
    // would not fit whole is left out.
    const std::size_t capacity = bufferSize - 1;
    std::size_t units = 0;
    std::size_t end = 0;
    char32_t c;
    while (end < found->size()) {
        const std::size_t length = decodeUtf8(*found, end, c);
        const std::size_t step = length == 0 ? 1 : length;
        if (units + utf16Units(step) > capacity)
            break;
        units += utf16Units(step);
        end += step;
    }
    return found->substr(0, end);
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break would split the entry and change the meaning of the rest of the file; a name
    // that would read back as something else would leave an entry that can never be found.
    const std::string sectionName = sanitizedUtf8(trimmed(section));
    const std::string keyName = sanitizedUtf8(trimmed(key));
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        sectionName.find(']') != std::string::npos || keyName.find('=') != std::string::npos ||
        keyName.starts_with(';') || keyName.starts_with('['))
        return;
    const std::string valueText = sanitizedUtf8(value);

    const auto makeLine = [](std::string text, Line::Kind kind, std::string name) {
        Line line;
        line.text = std::move(text);
        line.kind = kind;
        (kind == Line::Kind::Section ? line.section : line.key) = std::move(name);
        line.edited = true;
        line.ending = "\r\n";
        return line;
    };
    const auto insertAt = [this](std::size_t position, std::vector<Line> lines) {
        if (position == m_lines.size() && !m_lines.empty() && m_lines.back().ending.empty()) {
            Line& last = m_lines.back();
            last.ending = "\r\n";
            // A stray odd byte at the end of a UTF-16 file would shift every unit that follows;
            // the line is written from its decoded text instead.
            if (m_encoding == Encoding::Utf16LeBom && last.original.size() % 2 != 0)
                last.edited = true;
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(position),
                       std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
        m_endsWithNewline = !m_lines.back().ending.empty();
    };

    const auto sectionLine = findSection(sectionName);
    if (!sectionLine) {
        std::vector<Line> lines;
        lines.push_back(makeLine("[" + sectionName + "]", Line::Kind::Section, sectionName));
        lines.push_back(makeLine(keyName + "=" + valueText, Line::Kind::Key, keyName));
        insertAt(m_lines.size(), std::move(lines));
        return;
    }
    if (const auto keyLine = findKey(*sectionLine, keyName)) {
        // Keep the key as it is spelled in the file; replace the rest of the line.
        Line& line = m_lines[*keyLine];
        line.text = line.key + "=" + valueText;
        line.edited = true;
        return;
    }
    // New key: after the last key of the section, or else at the end of the section before its
    // trailing blank lines.
    std::size_t end = *sectionLine + 1;
    std::optional<std::size_t> lastKey;
    for (; end < m_lines.size() && m_lines[end].kind != Line::Kind::Section; ++end) {
        if (m_lines[end].kind == Line::Kind::Key)
            lastKey = end;
    }
    std::size_t position = end;
    if (lastKey) {
        position = *lastKey + 1;
    } else {
        while (position > *sectionLine + 1 && trimmed(m_lines[position - 1].text).empty())
            --position;
    }
    std::vector<Line> lines;
    lines.push_back(makeLine(keyName + "=" + valueText, Line::Kind::Key, keyName));
    insertAt(position, std::move(lines));
}

std::string IniDocument::serialize() const
{
    std::string out;
    const auto encode = [&](std::string_view text) {
        switch (m_encoding) {
        case Encoding::Utf16LeBom:
            return utf8ToUtf16Le(text);
        case Encoding::Gb18030:
            return utf8ToGb18030(text);
        default:
            return std::string(text);
        }
    };
    if (m_encoding == Encoding::Utf8Bom)
        out += "\xEF\xBB\xBF";
    else if (m_encoding == Encoding::Utf16LeBom)
        out += "\xFF\xFE";
    for (const Line& line : m_lines) {
        out += line.edited ? encode(line.text) : line.original;
        out += encode(line.ending);
    }
    return out;
}

bool IniDocument::save(const std::filesystem::path& file) const
{
    if (m_unreadable)
        return false;
    std::error_code error;
    std::filesystem::path target = file;
    // Write through a symbolic link rather than replacing the link with a file.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
        target = std::filesystem::weakly_canonical(file, error);
        if (error)
            return false;
    }
    std::filesystem::path directory = target.parent_path();
    if (directory.empty())
        directory = ".";

    // First, so that a link that a killed writer left under a temporary name does not count
    // among the file's links below.
    removeStaleTemporaries(directory, utf8FromPath(target.filename()));

    struct stat existing {
    };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        // A file without any write permission is read-only for us even when the process could
        // override that (as root); a replaced file would silently defeat the user's protection.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
            ::access(target.c_str(), W_OK) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string bytes = serialize();

    // A file with several names (hard links) stays one file: a replacement would take this name
    // away from the others, which would go on showing the old settings.
    if (exists && existing.st_nlink > 1)
        return rewriteWithRecoveryCopy(target, bytes);

    // A fresh name in the same folder, so that the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = directory / pathFromUtf8(temporaryName(utf8FromPath(target.filename()),
                                                           ::getpid(), counter++));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno == EEXIST)
            continue;
        // A writable file in a folder the user may not write to (a shared installation) can
        // only be rewritten where it stands. Other errors (a full disk) say nothing about the
        // file, and truncating it then could lose it.
        if (exists && (errno == EACCES || errno == EPERM))
            return rewriteWithRecoveryCopy(target, bytes);
        return false;
    }
    if (fd < 0)
        return false;

    bool ok = writeAllAt(fd, bytes);
    if (ok && exists) {
        // Keep the old file's owner where allowed: an ordinary user cannot give a file away but
        // may keep its group when a member of it. The mode comes last, since a change of owner
        // can clear the set-ID bits.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
            // Neither is permitted: the content matters more than who owns it.
        }
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The folder is not flushed: after a crash the name shows either the old or the new file, both
    // whole, which is all a settings file needs; a second flush would double the cost of a save.
    // A recovery copy of an interrupted in-place save of the old file is void now.
    dropRecoveryCopy(target);
    return true;
}

// ---------------------------------------------------------------------------------------------

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::size_t bufferSize)
{
    return IniDocument::load(file).read(section, key, bufferSize);
}

bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value)
{
    IniDocument document = IniDocument::load(file);
    document.write(section, key, value);
    return document.save(file);
}

} // namespace virevur
