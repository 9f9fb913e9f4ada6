#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace virevur
{

// The user's XDG autostart entry that starts the program at login, hidden (--hidden):
// CONFIG_HOME/autostart/virevur.desktop. The desktop runs every entry in that folder when the
// session starts, unless the entry says Hidden=true (or GNOME's X-GNOME-Autostart-enabled=false,
// which its settings write).
class XdgAutostart
{
public:
    // configHome: the user's configuration folder; program: the absolute path of the program
    // the entry starts.
    XdgAutostart(std::filesystem::path configHome, std::filesystem::path program);

    std::filesystem::path entryPath() const;

    // Writes the entry, replacing an older one (it may name a program that moved). The file is
    // replaced in one step. Returns false when it could not be written.
    bool enable() const;
    // Removes the entry; true when none is left.
    bool disable() const;
    // True when the entry exists and the desktop would run it.
    bool enabled() const;

    // The entry for the program at this path, or nothing when the path cannot be written into a
    // desktop entry (a line break in it).
    static std::optional<std::string> entryText(const std::filesystem::path& program);

private:
    std::filesystem::path m_configHome;
    std::filesystem::path m_program;
};

} // namespace virevur
