// virevurctl macros MACRO_FILE: the macros of a macro file as the advanced page lists them.
#include "macros/MacroEventText.h"
#include "macros/MacroFile.h"
#include "platform/WindowPort.h"
#include "tools/virevurctl/Verbs.h"

#include <filesystem>

namespace virevur::ctl
{

namespace
{

// Messages of the macro file go to the diagnostics stream.
class StreamWindowPort final : public WindowPort
{
public:
    explicit StreamWindowPort(std::ostream& err) : m_err(err) {}
    void showMessage(std::string_view text) override { m_err << text << '\n'; }
    void requestRepaint() override {}

private:
    std::ostream& m_err;
};

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int runMacros(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() != 1) {
        err << "usage: virevurctl macros MACRO_FILE\n";
        return kExitUsage;
    }
    StreamWindowPort window(err);
    MacroTable table;
    if (!loadMacroFile(table, std::filesystem::path(arguments[0]), window))
        return kExitFailure;
    for (int i = 0; i < table.macroCount(); ++i) {
        const MacroRecord& record = table.record(i);
        out << i << ' ' << toUtf8(record.name()) << " mode=" << int(record.repeatMode)
            << " count=" << record.repeatCount() << " events=" << int(record.eventCount) << '\n';
        for (const std::string& line : macroEventLines(record))
            out << line << '\n';
    }
    return kExitSuccess;
}

} // namespace virevur::ctl
