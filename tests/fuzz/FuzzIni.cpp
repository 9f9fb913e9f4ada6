// Fuzzes the INI reader: any bytes must parse, serialize back unchanged, answer reads within
// their buffer, and take a write that reads back after a round trip through the bytes.
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using virevur::IniDocument;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::parse(bytes);
    if (document.serialize() != bytes)
        std::abort();

    for (const char* section : {"Config1", "Init", "Macros", ""}) {
        for (const char* key : {"K1", "CurConfig", "macroNum", ""}) {
            if (document.read(section, key, 5).size() > 4 * 3) // four characters at most
                std::abort();
            (void)document.value(section, key);
        }
    }

    document.write("Fz", "K", "123");
    if (document.read("fz", "k", 5) != "123")
        std::abort();
    if (IniDocument::parse(document.serialize()).read("FZ", "K", 10) != "123")
        std::abort();
    return 0;
}
