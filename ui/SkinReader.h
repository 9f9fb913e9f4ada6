#pragma once

#include "platform/WindowPort.h"
#include "ui/SkinLayout.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace virevur
{

class IniDocument;

// Reads the four skin definition files into a SkinLayout. Plain C++ (no Qt) so it can be tested
// and fuzzed without a display. Window thread, start-up only.
class SkinReader
{
public:
    // Longest value a skin key may hold; longer values are cut before they are split.
    static constexpr std::size_t kMaxValueLength = 259;

    // closeProgram runs once, after the first missing file has been reported.
    SkinReader(WindowPort& window, std::function<void()> closeProgram);
    ~SkinReader();

    // The seven comma-separated fields of one value (value cut to 259 characters first). A
    // missing file is reported once ("找不到配置文件" + closeProgram); from then on every call
    // returns seven empty fields. More than six commas report "加载ini错误！" and go on.
    std::array<std::string, 7> readSkinList(const std::filesystem::path& file,
                                            std::string_view section, int key);

    // Fills every member in the fixed loading order. The warning entries are read separately
    // (start-up loads the current profile in between).
    void loadLayout(const std::filesystem::path& skinsDir, SkinLayout& layout);
    void loadWarningLayout(const std::filesystem::path& skinsDir, SkinLayout& layout);

    bool missingFileReported() const { return m_missingReported; }

private:
    SkinEntry readEntry(const std::filesystem::path& file, int key);
    SkinRect readRect(const std::filesystem::path& file, std::string_view section, int key);
    const IniDocument& document(const std::filesystem::path& file);

    WindowPort& m_window;
    std::function<void()> m_closeProgram;
    bool m_missingReported = false;
    // Skin files are never written by the program, so each is parsed once per reader; the
    // existence test is still made for every key.
    std::map<std::filesystem::path, std::unique_ptr<IniDocument>> m_documents;
};

// Splits one value into its seven fields (no trimming); reports whether it had more than six
// commas. With no comma, field 0 is the whole value. Otherwise field k is the text before comma
// k + 1; the text after the last comma counts only when it is the seventh field (six commas or
// more), so every used field must be followed by a comma. Exposed for tests and fuzzing.
std::array<std::string, 7> splitSkinValue(std::string_view value, bool* tooManyCommas = nullptr);

// Names of the four skin definition files inside the skin folder.
inline constexpr const char* kSkinMainFile = "skin_main.ini";
inline constexpr const char* kSkinColorFile = "skin_color.ini";
inline constexpr const char* kSkinAdvanceFile = "skin_advance.ini";
inline constexpr const char* kSkinWarningFile = "LBWarning.ini";

} // namespace virevur
