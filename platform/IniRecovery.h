#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace virevur
{

// Recovery copies of the saves that rewrite a file where it stands (a file with several hard
// links, a writable file in a folder that is not): such a save truncates the file before it writes
// the new text, so a writer killed in between would leave it empty or cut. Before the truncation
// the complete new text goes to a recovery copy in the user's state folder, flushed to disk with
// its folder; the copy is removed once the rewritten file is on disk. Every load of an INI file
// first looks for a copy of that file and finishes the interrupted save from it.
//
// Each data file has a copy of its own, named by its absolute path, so that copies of several
// files (config.ini, Macro.dat, exported profiles) can wait side by side; a load only ever looks
// at the copy of the file it opens. A copy records the file's path and inode number, the size and
// digest of the text the file held before the save, and the size and digest of the new text.
struct RecoveryCopy {
    std::string path;        // the data file's absolute path, symbolic links resolved
    std::uint64_t inode = 0; // in-place writes keep it; a replaced file has another
    bool oldKnown = false;   // false when the writer could not read the file before
    std::uint64_t oldSize = 0;
    std::uint64_t oldDigest = 0;
    std::string text; // the new text, byte for byte

    // The copy's bytes, and the copy read back from them: nothing when the bytes are not a whole,
    // undamaged copy (unknown header, wrong size, text that does not match its digest).
    std::string serialize() const;
    static std::optional<RecoveryCopy> parse(std::string_view bytes);
};

// The digest recorded for a text (64-bit FNV-1a): it tells a whole copy from a damaged one and
// the file's old text from anything else.
std::uint64_t recoveryDigest(std::string_view bytes);

// What a load does with the recovery copy it found for its file.
enum class RecoveryAction {
    // The copy is damaged: it is never applied, and removed; the file is read as it is.
    DiscardDamaged,
    // The copy records another file (its name was taken by another path): left alone.
    LeaveForOtherFile,
    // The file already holds the new text (the writer ended after its flush): the copy is removed.
    RemoveCompleted,
    // The file holds the old text, or the new text cut short: the save is finished from the copy
    // (or, where the file cannot be written, the copy is read instead).
    FinishSave,
    // The file was replaced or rewritten by someone else since: it is kept, the copy removed.
    DiscardSuperseded,
};

// The decision for a copy's bytes and the file at canonicalPath as it is now (inode and bytes).
// No input makes a damaged copy, or one whose file has since been changed, overwrite the file.
RecoveryAction decideRecovery(std::string_view copyBytes, const std::string& canonicalPath,
                              std::uint64_t fileInode, std::string_view fileBytes);

// The user's state folder for recovery copies: $XDG_STATE_HOME/virevur when that variable is an
// absolute path, else ~/.local/state/virevur (the home folder from $HOME or the password
// database). Empty when neither is known. Read anew on each call.
std::filesystem::path recoveryFolder();

// The name of the recovery copy of the file at canonicalPath inside recoveryFolder(): the file's
// name (for whoever looks into the folder) and a 64-bit digest of the whole path.
std::string recoveryCopyName(const std::filesystem::path& canonicalPath);

// Rewrites the existing regular file `file` (no symbolic link) with bytes through a recovery
// copy, holding an exclusive lock on the file (flock) meanwhile so that loads wait for it. False,
// with the file left as it was, when the copy cannot be made (no state folder that can be
// written) or the file cannot be opened; false also when the rewrite itself failed, after which
// the old text is put back where possible (else the copy stays for the next load to finish).
bool rewriteWithRecoveryCopy(const std::filesystem::path& file, std::string_view bytes);

// Reads the regular file `file` for a load, under a shared lock, after handling a recovery copy
// of it as decideRecovery says; what was done is said once per process on standard error. The
// bytes are those of the file after any recovery, or of the copy where the file could not be
// finished. False when the file cannot be read.
bool readWithRecovery(const std::filesystem::path& file, std::string& bytes);

// After a save that replaced `file` (canonical path) with a new file: a recovery copy of the old
// one can no longer apply and is removed.
void dropRecoveryCopy(const std::filesystem::path& file);

} // namespace virevur
