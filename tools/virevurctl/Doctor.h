#pragma once

#include "tools/virevurctl/Services.h"

#include <ostream>
#include <string>
#include <vector>

namespace virevur::ctl
{

// One check of `virevurctl doctor`.
struct DoctorCheck {
    // Skip: the check cannot be made because an earlier one failed (no mouse, no nodes to test).
    enum class Status { Pass, Fail, Skip };

    std::string id;    // stable name for scripts: "mouse", "hidraw", "udev-rule", ...
    std::string title; // what is checked, a few words
    Status status = Status::Pass;
    std::string detail;                // what was found, one line
    std::vector<std::string> problems; // further lines (problems of a file or of the skin)
    std::string fix;                   // for Fail: the command that fixes it
};

// The checks, in order: the mouse on the USB bus; its hidraw nodes and this user's access to
// them; the udev rule; the session and whether synthetic keys reach its applications; a
// notification area; the data folder, "config.ini", "Macro.dat"; the skin folder. On Windows the
// mouse's HID collections and whether they open take the place of the system checks.
std::vector<DoctorCheck> runDoctorChecks(const Services& services);

// One line per check ("✓", "✗" or "–", the title, what was found), then for a failed check its
// problems (at most a few) and its fix, indented.
void printDoctorText(std::ostream& out, const std::vector<DoctorCheck>& checks);

// The same as one JSON object: {"ok": bool, "checks": [{"id", "title", "status" ("pass",
// "fail" or "skip"), "detail", "problems": [...], "fix"}]}.
void printDoctorJson(std::ostream& out, const std::vector<DoctorCheck>& checks);

// Text as a JSON string literal.
std::string jsonString(std::string_view text);

} // namespace virevur::ctl
