// Splits arbitrary bytes as a skin value, then reads them as the main skin file.
#include "ui/SkinReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace
{

class SilentWindow : public virevur::WindowPort
{
public:
    void showMessage(std::string_view) override {}
    void requestRepaint() override {}
};

const std::filesystem::path& skinsDir()
{
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("fuzz_skin_value-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        for (const char* name :
             {virevur::kSkinColorFile, virevur::kSkinAdvanceFile, virevur::kSkinWarningFile})
            std::ofstream(path / name, std::ios::binary | std::ios::trunc);
        return path;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool tooMany = false;
    const auto fields = virevur::splitSkinValue(bytes, &tooMany);
    std::size_t total = 0;
    for (const auto& field : fields)
        total += field.size();
    if (total > size)
        __builtin_trap(); // fields never hold more than the value

    // The input is the main skin file; the other three stay empty, so each run reads one file.
    std::ofstream(skinsDir() / virevur::kSkinMainFile, std::ios::binary | std::ios::trunc) << bytes;
    SilentWindow window;
    int closes = 0;
    virevur::SkinReader reader(window, [&] { ++closes; });
    virevur::SkinLayout layout;
    reader.loadLayout(skinsDir(), layout);
    reader.loadWarningLayout(skinsDir(), layout);
    for (const auto& entry : layout.mainEntries)
        (void)entry.contains(0, 0);
    if (closes != 0 || !layout.functionNames[0].empty())
        __builtin_trap();
    return 0;
}
