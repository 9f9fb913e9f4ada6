#pragma once

#include "platform/WindowPort.h"
#include "ui/SkinLayout.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace virevur {

// Reads the four skin definition files into a SkinLayout. Plain C++ (no Qt) so it can be tested
// and fuzzed without a display. Window thread, start-up only.
class SkinReader {
public:
    // closeProgram runs once, after the first missing file has been reported.
    SkinReader(WindowPort& window, std::function<void()> closeProgram);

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
    WindowPort& m_window;
    std::function<void()> m_closeProgram;
    bool m_missingReported = false;
};

// Splits one value into its seven fields (no trimming); reports whether it had more than six
// commas. Exposed for tests and fuzzing.
std::array<std::string, 7> splitSkinValue(std::string_view value, bool* tooManyCommas = nullptr);

} // namespace virevur
