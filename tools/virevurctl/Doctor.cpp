// virevurctl doctor: why the mouse "does nothing", one check per line.
#include "tools/virevurctl/Doctor.h"

#include "device/DeviceLink.h"
#include "platform/FileIo.h"
#include "platform/Unicode.h"
#include "profiles/Decimal.h"
#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/DataFileCheck.h"
#include "tools/virevurctl/SkinCheck.h"
#include "tools/virevurctl/Verbs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/InputAdapterChoice.h"
#include "platform/linux/LinuxHid.h"
#include "platform/linux/LinuxInputSynth.h"

#include <pwd.h>
#include <unistd.h>
#endif

namespace virevur::ctl
{

namespace
{

namespace fs = std::filesystem;
using Status = DoctorCheck::Status;

#ifndef _WIN32
// Where udev reads rules, the first folder taking precedence for a file name.
const char* const kRuleFolders[] = {"etc/udev/rules.d", "run/udev/rules.d",
                                    "usr/local/lib/udev/rules.d", "usr/lib/udev/rules.d",
                                    "lib/udev/rules.d"};
constexpr const char* kInstallRule =
    "from the source folder: sudo cp resources/70-virevur.rules /etc/udev/rules.d/ && "
    "sudo udevadm control --reload && sudo udevadm trigger";
#endif
constexpr const char* kPlugIn = "plug the mouse in (USB 18f8:0f99)";
// At most this many problems of one check are shown on the screen (all of them in JSON).
constexpr std::size_t kShownProblems = 5;

#ifndef _WIN32
std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::optional<unsigned> hexNumber(const std::string& text)
{
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

#endif

std::string userName()
{
#ifdef _WIN32
    wchar_t name[256] = {};
    DWORD size = 256;
    if (!GetUserNameW(name, &size))
        return "this user";
    return utf16ToUtf8(std::u16string(name, name + std::char_traits<wchar_t>::length(name)));
#else
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? entry->pw_name : "uid " + std::to_string(::geteuid());
#endif
}

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

#ifndef _WIN32
std::vector<fs::path> sortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// ---------------------------------------------------------------------------------------------
// The mouse, its nodes and the rule

struct HidrawNode {
    std::string name; // hidrawN
    fs::path node;    // its device node
};

class SystemTree
{
public:
    explicit SystemTree(fs::path root) : m_root(std::move(root)) {}

    fs::path at(const char* path) const { return m_root / path; }

    // USB devices with the mouse's vendor and product, by sysfs name (e.g. "1-2").
    std::vector<std::string> usbMice() const
    {
        std::vector<std::string> found;
        for (const fs::path& device : sortedEntries(at("sys/bus/usb/devices"))) {
            if (hexNumber(firstLine(device / "idVendor")) == kMouseVendorId &&
                hexNumber(firstLine(device / "idProduct")) == kMouseProductId)
                found.push_back(device.filename().string());
        }
        return found;
    }

    // The hidraw nodes whose HID device is the mouse.
    std::vector<HidrawNode> mouseNodes() const
    {
        std::vector<HidrawNode> nodes;
        for (const fs::path& entry : sortedEntries(at("sys/class/hidraw"))) {
            std::ifstream uevent(entry / "device" / "uevent");
            for (std::string line; std::getline(uevent, line);) {
                if (!line.starts_with("HID_ID="))
                    continue;
                const auto id = parseHidId(std::string_view(line).substr(7));
                if (id && id->vendorId == kMouseVendorId && id->productId == kMouseProductId)
                    nodes.push_back({entry.filename().string(), at("dev") / entry.filename()});
                break;
            }
        }
        return nodes;
    }

    // Rule files that udev reads and that name the mouse (vendor and product) on a line that is
    // not a comment.
    std::vector<fs::path> mouseRules() const
    {
        std::map<std::string, fs::path> effective; // by file name: the folder first listed wins
        for (const char* folder : kRuleFolders) {
            for (const fs::path& file : sortedEntries(at(folder))) {
                if (file.extension() == ".rules")
                    effective.emplace(file.filename().string(), file);
            }
        }
        std::vector<fs::path> rules;
        for (const auto& [name, file] : effective) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                std::string lower = line;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                const std::size_t start = lower.find_first_not_of(" \t");
                if (start == std::string::npos || lower[start] == '#')
                    continue;
                if (lower.find("18f8") != std::string::npos &&
                    lower.find("0f99") != std::string::npos) {
                    rules.push_back(file);
                    break;
                }
            }
        }
        return rules;
    }

private:
    fs::path m_root;
};

DoctorCheck mouseCheck(const std::vector<std::string>& usb, const std::vector<HidrawNode>& nodes)
{
    DoctorCheck check{"mouse", "mouse attached", Status::Pass, {}, {}, {}};
    if (!usb.empty()) {
        check.detail = "USB 18f8:0f99 at " + joined(usb);
    } else if (!nodes.empty()) {
        check.detail = "18f8:0f99 behind " + nodes.front().name;
    } else {
        check.status = Status::Fail;
        check.detail = "no USB device 18f8:0f99";
        check.fix = kPlugIn;
    }
    return check;
}

DoctorCheck nodesCheck(bool mousePresent, const std::vector<HidrawNode>& nodes, bool ruleInstalled)
{
    DoctorCheck check{"hidraw", "hidraw nodes", Status::Pass, {}, {}, {}};
    if (nodes.empty()) {
        check.status = mousePresent ? Status::Fail : Status::Skip;
        check.detail = mousePresent ? "the mouse has no hidraw node" : "the mouse is not attached";
        if (mousePresent)
            check.fix = "sudo modprobe hidraw, then plug the mouse in again";
        return check;
    }
    std::vector<std::string> usable, missing, closed;
    for (const HidrawNode& node : nodes) {
        std::error_code error;
        if (!fs::exists(node.node, error))
            missing.push_back(node.node.string());
        else if (::faccessat(AT_FDCWD, node.node.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
            closed.push_back(node.node.string());
        else
            usable.push_back(node.node.string());
    }
    if (!missing.empty()) {
        check.status = Status::Fail;
        check.detail = joined(missing) + " missing";
        check.fix = "sudo udevadm trigger --subsystem-match=hidraw";
    } else if (!closed.empty()) {
        check.status = Status::Fail;
        check.detail = joined(closed) + " cannot be read and written by " + userName();
        // The rule gives access to the user of the active session at the local seat only.
        check.fix = ruleInstalled ? "log in at the machine's own seat, or apply the rule to the "
                                    "mouse again: sudo udevadm trigger --action=change "
                                    "--subsystem-match=hidraw"
                                  : kInstallRule;
    } else {
        check.detail = joined(usable) + " readable and writable by " + userName();
    }
    return check;
}

DoctorCheck ruleCheck(const std::vector<fs::path>& rules)
{
    DoctorCheck check{"udev-rule", "udev rule", Status::Pass, {}, {}, {}};
    if (rules.empty()) {
        check.status = Status::Fail;
        check.detail = "no udev rule names the mouse (18f8:0f99)";
        check.fix = kInstallRule;
    } else {
        std::vector<std::string> names;
        for (const fs::path& rule : rules)
            names.push_back(rule.string());
        check.detail = joined(names);
    }
    return check;
}

// ---------------------------------------------------------------------------------------------
// The session

enum class Session { X11, Wayland, None };

Session sessionType()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const std::string_view text = type ? type : "";
    if (text == "wayland")
        return Session::Wayland;
    if (text == "x11")
        return Session::X11;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return Session::Wayland;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return Session::X11;
    return Session::None;
}

DoctorCheck inputCheck(const fs::path& devDir)
{
    DoctorCheck check{"session", "synthetic input", Status::Pass, {}, {}, {}};
    std::string error;
    const auto forced = forcedInputAdapter({}, std::getenv("VIREVUR_INPUT"), error);
    const InputAdapterChoice choice = probeInputAdapter(forced, devDir);
    const Session session = sessionType();
    const char* names[] = {"X11 session", "Wayland session", "no graphical session"};
    check.detail = std::string(names[static_cast<int>(session)]) + "; " + choice.describe();
    if (!error.empty())
        check.detail += " (" + error + ")";
    const bool reaches = choice.adapter == InputAdapter::uinput ||
                         (choice.adapter == InputAdapter::xtest && session == Session::X11);
    if (!reaches) {
        check.status = Status::Fail;
        check.fix = "install the udev rule, whose second line lets the program create its "
                    "virtual keyboard (" +
                    std::string(kInstallRule) + "), then log in again";
    }
    return check;
}

DoctorCheck trayCheck(const Services& services)
{
    DoctorCheck check{"tray", "notification area", Status::Pass, {}, {}, {}};
    const std::optional<bool> watcher =
        services.statusNotifierWatcher ? services.statusNotifierWatcher() : std::nullopt;
    const std::optional<bool> xembed = services.xembedTray ? services.xembedTray() : std::nullopt;
    if (watcher.value_or(false)) {
        check.detail = "a StatusNotifierWatcher is on the session bus";
    } else if (xembed.value_or(false)) {
        check.detail = "an XEmbed notification area runs on the X display";
    } else {
        check.status = Status::Fail;
        check.detail =
            std::string(watcher ? "no StatusNotifierWatcher on the session bus"
                                : "no session bus to ask") +
            ", " +
            (xembed ? "no XEmbed notification area on the X display" : "no X display to ask") +
            "; hiding the window minimises it instead";
        check.fix = "add a system tray to the desktop's panel (GNOME: sudo apt install "
                    "gnome-shell-extension-appindicator, then enable it and log in again)";
    }
    return check;
}
#else
// The mouse as Windows lists its HID collections: attached when any has its vendor and product.
DoctorCheck windowsMouseCheck(const std::vector<std::optional<HidInterfaceInfo>>& interfaces)
{
    DoctorCheck check{"mouse", "mouse attached", Status::Pass, {}, {}, {}};
    std::size_t collections = 0;
    for (const auto& info : interfaces) {
        if (info && info->vendorId == kMouseVendorId && info->productId == kMouseProductId)
            ++collections;
    }
    if (collections == 0) {
        check.status = Status::Fail;
        check.detail = "no USB device 18f8:0f99";
        check.fix = kPlugIn;
    } else {
        check.detail = "USB 18f8:0f99, " + std::to_string(collections) + " HID collections";
    }
    return check;
}

// Whether the configuration and button collections open as the program opens them.
DoctorCheck windowsOpenCheck(bool mousePresent, HidBackend& hid)
{
    DoctorCheck check{"collections", "mouse can be opened", Status::Pass, {}, {}, {}};
    if (!mousePresent) {
        check.status = Status::Skip;
        check.detail = "the mouse is not attached";
        return check;
    }
    DeviceLink link;
    discoverDevice(hid, link);
    std::vector<std::string> missing;
    if (link.writeHandle <= 0)
        missing.push_back("the configuration collection (usage page ff01) for writing");
    if (link.readHandle <= 0)
        missing.push_back("the button collection (usage page ff00) for reading");
    if (missing.empty()) {
        check.detail = "configuration and button collections open";
        return check;
    }
    check.status = Status::Fail;
    check.detail = "cannot open " + joined(missing);
    check.fix = "close other programs that use the mouse (its maker's tool), then plug it in again";
    return check;
}
#endif

// ---------------------------------------------------------------------------------------------
// Files

// Whether a file can be created in the folder (the saves write a temporary file beside the old).
bool canCreateFiles(const fs::path& folder)
{
    const fs::path probe = folder / (".virevurctl-doctor." + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string quoted(const fs::path& path)
{
#ifdef _WIN32
    // A Windows path holds no quotes.
    return "\"" + utf8FromPath(path) + "\"";
#else
    std::string text = "'";
    for (const char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
#endif
}

DoctorCheck folderCheck(const ProgramPaths& paths)
{
    const fs::path folder = paths.configPath.parent_path();
    const bool perUser = paths.layout == ProgramPaths::Layout::PerUser;
    DoctorCheck check{"data-folder", "data folder", Status::Pass, {}, {}, {}};
    check.detail = utf8FromPath(folder) + (perUser ? " (per user)" : " (beside the program)");
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        check.status = Status::Fail;
        check.detail += " does not exist";
#ifdef _WIN32
        check.fix = perUser ? "virevurctl paths (creates it with the installed defaults)"
                            : "mkdir " + quoted(folder);
    } else if (!canCreateFiles(folder)) {
        check.status = Status::Fail;
        check.detail += " cannot be written by " + userName();
        check.fix = "give " + userName() + " the right to modify " + quoted(folder) +
                    " (Properties, Security), or move the program to a folder of your own";
#else
        check.fix = perUser ? "virevurctl paths (creates it with the installed defaults)"
                            : "mkdir -p " + quoted(folder);
    } else if (!canCreateFiles(folder)) {
        check.status = Status::Fail;
        check.detail += " cannot be written by " + userName();
        check.fix = "sudo chown -R " + userName() + " " + quoted(folder);
#endif
    } else {
        check.detail += " is writable";
    }
    return check;
}

DoctorCheck fileCheck(const char* id, const fs::path& file, std::vector<std::string> problems,
                      const std::string& fix)
{
    DoctorCheck check{id, utf8FromPath(file.filename()), Status::Pass, utf8FromPath(file), {}, {}};
    if (problems.empty()) {
        check.detail += " reads cleanly";
        return check;
    }
    check.status = Status::Fail;
    check.detail += ": " + problems.front();
    problems.erase(problems.begin());
    check.problems = std::move(problems);
    check.fix = fix;
    return check;
}

DoctorCheck skinCheck(const Services& services, const fs::path& skinsDir)
{
    const SkinReport report = checkSkinFolder(skinsDir, services.pictureSize);
    DoctorCheck check = fileCheck("skin", skinsDir, report.problems,
                                  "virevurctl skin check " + quoted(skinsDir) +
                                      " lists every problem; a skin of your own in the data "
                                      "folder can be removed to use the installed one");
    check.title = "skin folder";
    if (report.problems.empty())
        check.detail = utf8FromPath(skinsDir) + " is complete";
    if (!report.picturesMeasured)
        check.detail += " (picture sizes not checked: built without Qt)";
    return check;
}

const char* statusMark(Status status)
{
    switch (status) {
    case Status::Pass:
        return "✓";
    case Status::Fail:
        return "✗";
    case Status::Skip:
        break;
    }
    return "–";
}

const char* statusName(Status status)
{
    switch (status) {
    case Status::Pass:
        return "pass";
    case Status::Fail:
        return "fail";
    case Status::Skip:
        break;
    }
    return "skip";
}

std::int64_t failedChecks(const std::vector<DoctorCheck>& checks)
{
    return std::count_if(checks.begin(), checks.end(),
                         [](const DoctorCheck& check) { return check.status == Status::Fail; });
}

} // namespace

std::vector<DoctorCheck> runDoctorChecks(const Services& services)
{
    std::vector<DoctorCheck> checks;
#ifdef _WIN32
    // Windows gives every user the mouse's collections and takes synthetic input from any
    // program, and its notification area is always there: what is left is the mouse itself.
    const std::unique_ptr<HidBackend> hid = services.openHid();
    checks.push_back(windowsMouseCheck(hid->listInterfaces()));
    checks.push_back(windowsOpenCheck(checks.back().status == Status::Pass, *hid));
#else
    const SystemTree system(services.systemRoot);
    const std::vector<std::string> usb = system.usbMice();
    const std::vector<HidrawNode> nodes = system.mouseNodes();
    const std::vector<fs::path> rules = system.mouseRules();

    checks.push_back(mouseCheck(usb, nodes));
    checks.push_back(nodesCheck(!usb.empty(), nodes, !rules.empty()));
    checks.push_back(ruleCheck(rules));
    checks.push_back(inputCheck(system.at("dev")));
    checks.push_back(trayCheck(services));
#endif

    const ProgramPaths paths = services.programPaths();
    const bool perUser = paths.layout == ProgramPaths::Layout::PerUser;
    checks.push_back(folderCheck(paths));
    std::error_code error;
    const bool folderMissing = !fs::is_directory(paths.configPath.parent_path(), error);
    const std::string seed = "virevurctl paths (copies the installed default when it is missing)";
    checks.push_back(fileCheck("config", paths.configPath, profileStoreProblems(paths.configPath),
                               perUser ? seed + "; the program repairs a damaged profile as it "
                                                "loads it, and a save writes it back whole"
                                       : "the program repairs a damaged profile as it loads "
                                         "it, and a save writes it back whole"));
    checks.push_back(fileCheck("macros", paths.macroPath, macroFileProblems(paths.macroPath),
                               "virevurctl macros import " + quoted(paths.macroPath) + " " +
                                   quoted(paths.skinsDir / "defMacro.dat") +
                                   " (the factory macros)"));
    if (folderMissing) {
        // Nothing to read before the folder exists; the folder's check says how to make it.
        for (DoctorCheck* check : {&checks[checks.size() - 2], &checks.back()}) {
            check->status = Status::Skip;
            check->detail = "the data folder does not exist";
            check->problems.clear();
            check->fix.clear();
        }
    }
    checks.push_back(skinCheck(services, paths.skinsDir));
    return checks;
}

void printDoctorText(std::ostream& out, const std::vector<DoctorCheck>& checks)
{
    std::size_t width = 0;
    for (const DoctorCheck& check : checks)
        width = std::max(width, check.title.size());
    for (const DoctorCheck& check : checks) {
        out << statusMark(check.status) << ' ' << check.title
            << std::string(width - check.title.size() + 2, ' ') << check.detail << '\n';
        if (check.status != Status::Fail)
            continue;
        const std::size_t shown = std::min(check.problems.size(), kShownProblems);
        for (std::size_t i = 0; i < shown; ++i)
            out << "    " << check.problems[i] << '\n';
        if (check.problems.size() > shown)
            out << "    … and " << check.problems.size() - shown << " more\n";
        out << "    fix: " << check.fix << '\n';
    }
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c; // UTF-8 passes through
            }
        }
    }
    return out + "\"";
}

void printDoctorJson(std::ostream& out, const std::vector<DoctorCheck>& checks)
{
    out << "{\"ok\": " << (failedChecks(checks) == 0 ? "true" : "false") << ", \"checks\": [";
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const DoctorCheck& check = checks[i];
        out << (i ? ",\n  " : "\n  ") << "{\"id\": " << jsonString(check.id)
            << ", \"title\": " << jsonString(check.title)
            << ", \"status\": " << jsonString(statusName(check.status))
            << ", \"detail\": " << jsonString(check.detail) << ", \"problems\": [";
        for (std::size_t p = 0; p < check.problems.size(); ++p)
            out << (p ? ", " : "") << jsonString(check.problems[p]);
        out << "], \"fix\": " << jsonString(check.fix) << '}';
    }
    out << "\n]}\n";
}

int runDoctor(const std::vector<std::string>& arguments, const Context& context)
{
    std::vector<std::string> rest = arguments;
    const bool json = takeFlag(rest, "--json");
    if (!rest.empty())
        return usageError(context, "doctor");
    const std::vector<DoctorCheck> checks = runDoctorChecks(context.services);
    if (json)
        printDoctorJson(context.out, checks);
    else
        printDoctorText(context.out, checks);
    const std::int64_t failed = failedChecks(checks);
    if (failed == 0)
        return kExitSuccess;
    return failure(context, formatDecimal(failed) + " of " +
                                formatDecimal(static_cast<std::int64_t>(checks.size())) +
                                " checks failed");
}

} // namespace virevur::ctl
