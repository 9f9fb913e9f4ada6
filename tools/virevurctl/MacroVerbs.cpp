// virevurctl macros MACRO_FILE: the macros of a macro file as the advanced page lists them.
#include "macros/MacroEventText.h"
#include "macros/MacroFile.h"
#include "platform/Unicode.h"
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
        out << i << ' ' << utf16ToUtf8(record.name()) << " mode=" << int(record.repeatMode)
            << " count=" << record.repeatCount() << " events=" << int(record.eventCount) << '\n';
        for (const std::string& line : macroEventLines(record))
            out << line << '\n';
    }
    return kExitSuccess;
}

} // namespace virevur::ctl
