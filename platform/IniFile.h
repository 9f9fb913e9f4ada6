#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace virevur
{

// An INI file held in memory with the semantics of the Windows profile-string functions, as far
// as this program relies on them:
// - section and key names compare without regard to (ASCII) case; of duplicates the first wins;
// - ';' starts a comment only at the start of a line; a line without '=' is not a key;
// - blanks inside the brackets of a section name and around '=' are dropped, and one pair of
//   matching quotes around a value is removed when read;
// - CR, LF and CR LF all end a line; new lines are written with CR LF;
// - a write replaces a value in place and keeps every other line, comment and their order; new
//   sections go at the end of the file, new keys at the end of their section.
// Files are read as UTF-8 (with or without BOM), UTF-16LE with BOM, or, when the bytes are not
// valid UTF-8, as GB18030. Text is UTF-8 in memory. A file is written back in the encoding it was
// read in (new files: UTF-8 without BOM).
class IniDocument
{
public:
    // A missing or unreadable file gives an empty document. A document of a file that exists but
    // could not be read refuses to be saved, so that a passing read error never wipes a file.
    // A save of the file that was interrupted while rewriting it in place is finished first, from
    // its recovery copy (see save).
    static IniDocument load(const std::filesystem::path& file);

    // The value, quotes and surrounding blanks removed, or nothing when the section or key is
    // missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The profile-string read: a missing value reads as empty text, and the result is cut to
    // bufferSize - 1 characters (UTF-16 code units, never splitting a character).
    std::string read(std::string_view section, std::string_view key, std::size_t bufferSize) const;

    // Creates the section and key when they are missing, else replaces the value in place.
    // Nothing is written when a name or the value holds a line break, the section name a ']', or
    // the key a '=' or a leading ';' or '[': such an entry would corrupt the file or never read
    // back.
    void write(std::string_view section, std::string_view key, std::string_view value);

    bool hasSection(std::string_view section) const;

    // Crash-safe write: the content goes to a temporary file in the same folder, is flushed and
    // renamed over the old file, so a failure leaves the old file byte for byte. Temporary files
    // of the same file that writers killed before their rename left behind are removed first
    // (those of writers on this machine that no longer run; see temporaryName). The replacement
    // keeps the old file's mode, its owner and group where the process may set them (else the
    // group alone). Two cases rewrite the existing file in place instead: a file with more than
    // one hard link, so that the links stay one file, and a writable file in a folder where no
    // temporary file may be created. Those go through a recovery copy in the user's state folder
    // (platform/IniRecovery.h) that the next load finishes the save from, so that they too never
    // leave a cut file behind; without a state folder that can be written they fail. A read-only
    // file is never written. Returns false when anything failed.
    bool save(const std::filesystem::path& file) const;

    // The bytes save() would write.
    std::string serialize() const;

    // Parses bytes as load() does (used by load and by fuzzing).
    static IniDocument parse(std::string_view bytes);

    // The temporary file of a save of fileName by process pid on this machine:
    // "." + fileName + "." + host + "." + pid + "." + counter + ".tmp". temporaryWriter gives the
    // process number of such a folder entry, or nothing when the entry is not one of them.
    static std::string temporaryName(const std::string& fileName, long pid, unsigned counter);
    static std::optional<long> temporaryWriter(std::string_view entry, std::string_view fileName);
    // Removes from directory the temporary files of fileName whose writers on this machine no
    // longer run. Whoever makes such temporary files calls it before making one.
    static void removeStaleTemporaries(const std::filesystem::path& directory,
                                       const std::string& fileName);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16LeBom, Gb18030 };
    struct Line {
        std::string text;    // the raw line without its line end, in UTF-8
        std::string section; // for section lines: the trimmed name
        std::string key;     // for key lines: the trimmed key
        enum class Kind { Other, Section, Key } kind = Kind::Other;
        // The line's bytes as found in the file (its encoding, no line end). Lines that were
        // never written are saved from these, so that even bytes that did not decode cleanly
        // come back unchanged.
        std::string original;
        bool edited = false;
        std::string ending; // "\r\n", "\n", "\r" or "" (last line without a line end)
    };
    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_endsWithNewline = true;
    // The file existed but could not be read: saving would replace content we never saw.
    bool m_unreadable = false;

    std::optional<std::size_t> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(std::size_t sectionLine, std::string_view key) const;
};

// Convenience wrappers with the profile-string signatures: one read or one write of one key.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::size_t bufferSize);
bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

} // namespace virevur
