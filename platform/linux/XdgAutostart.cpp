#include "platform/linux/XdgAutostart.h"

#include "platform/IniFile.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace virevur
{

namespace fs = std::filesystem;

namespace
{

constexpr std::string_view kGroup = "Desktop Entry";

// An argument of the Exec key: quoted when it holds a character the desktop entry format
// reserves, with ", `, $ and \ escaped inside the quotes; '%' doubled, since a single one
// starts a field code.
std::string execArgument(std::string_view argument)
{
    constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool quote = argument.find_first_of(kReserved) != std::string_view::npos;
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quote ? '"' + quoted + '"' : quoted;
}

// A value of the string type: a backslash is written as "\\".
std::string escapedValue(std::string_view value)
{
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool isFalse(const std::optional<std::string>& value)
{
    return value && *value == "false";
}

} // namespace

XdgAutostart::XdgAutostart(fs::path configHome, fs::path program)
    : m_configHome(std::move(configHome)), m_program(std::move(program))
{
}

fs::path XdgAutostart::entryPath() const
{
    return m_configHome / "autostart" / "virevur.desktop";
}

std::optional<std::string> XdgAutostart::entryText(const fs::path& program)
{
    const std::string path = program.string();
    if (path.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Virevur\n"
           "Comment=Software functions of the Virevur mouse's buttons\n"
           "Icon=virevur\n"
           // Skipped by the desktop once the program is gone (the package was removed).
           "TryExec=" +
           escapedValue(path) +
           "\n"
           "Exec=" +
           escapedValue(execArgument(path)) +
           " --hidden\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool XdgAutostart::enable() const
{
    const auto text = entryText(m_program);
    if (!text)
        return false;
    const fs::path target = entryPath();
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    const fs::path temporary =
        target.parent_path() / (".virevur.desktop." + std::to_string(::getpid()) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *text;
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool XdgAutostart::disable() const
{
    std::error_code error;
    fs::remove(entryPath(), error);
    return !error;
}

bool XdgAutostart::enabled() const
{
    std::error_code error;
    if (!fs::is_regular_file(entryPath(), error))
        return false;
    const IniDocument entry = IniDocument::load(entryPath());
    const auto hidden = entry.value(kGroup, "Hidden");
    if (hidden && *hidden == "true")
        return false;
    return !isFalse(entry.value(kGroup, "X-GNOME-Autostart-enabled"));
}

} // namespace virevur
