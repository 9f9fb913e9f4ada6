// Fuzzes the reader of recovery copies: any bytes either are rejected or give a copy that reads
// back the same after writing it again; a copy is only ever applied to its own file, in the states
// a killed writer leaves.
#include "platform/IniRecovery.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace virevur;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto copy = RecoveryCopy::parse(bytes);
    const RecoveryAction action = decideRecovery(bytes, "/c/config.ini", 7, "");
    if (!copy) {
        if (action != RecoveryAction::DiscardDamaged)
            std::abort();
        return 0;
    }
    const auto again = RecoveryCopy::parse(copy->serialize());
    if (!again || again->path != copy->path || again->inode != copy->inode ||
        again->oldKnown != copy->oldKnown || again->oldSize != copy->oldSize ||
        again->oldDigest != copy->oldDigest || again->text != copy->text)
        std::abort();
    // The file is empty here: the copy finishes it only as the new text cut short or the old text.
    const bool forThisFile = copy->path == "/c/config.ini" && copy->inode == 7;
    if (action == RecoveryAction::FinishSave &&
        !(forThisFile && (!copy->text.empty() || (copy->oldKnown && copy->oldSize == 0))))
        std::abort();
    if (action == RecoveryAction::RemoveCompleted && !(forThisFile && copy->text.empty()))
        std::abort();
    return 0;
}
