// The macro record decoder and the macro file reader on arbitrary bytes: no crash, the count
// stays within the table, and every decoded record survives an encode/decode round trip.
#include "macros/MacroFile.h"
#include "platform/IniFile.h"
#include "platform/WindowPort.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace
{

// One scratch file per fuzzing process, removed at exit.
struct ScratchFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("fuzz-macro-" + std::to_string(::getpid()) + ".dat");
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

class SilentWindow final : public virevur::WindowPort
{
public:
    void showMessage(std::string_view) override {}
    void requestRepaint() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const virevur::MacroRecord record = virevur::decodeMacroRecord(bytes);
    if (virevur::decodeMacroRecord(virevur::encodeMacroRecord(record)) != record)
        std::abort();

    static const ScratchFile scratch;
    const std::filesystem::path& file = scratch.path;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(size));
    virevur::MacroTable table;
    SilentWindow window;
    virevur::loadMacroFile(table, file, window);
    if (table.macroCount() < 0 || table.macroCount() > virevur::MacroTable::kSlotCount)
        std::abort();
    return 0;
}
