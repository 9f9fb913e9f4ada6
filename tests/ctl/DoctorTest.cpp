// virevurctl doctor: its checks on prepared system trees (the mouse present or not, its nodes
// open to this user or not, the rule installed or not), on data files, and as printed.
#include "tools/virevurctl/Doctor.h"
#include "tests/RunCommand.h"
#include "tests/ScopedEnv.h"
#include "tests/ctl/CtlTestSupport.h"
#include "tests/ctl/HeldXConnection.h"
#include "tools/virevurctl/DataFileCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

using Status = ctl::DoctorCheck::Status;
using test::ScopedEnv;
using test::writeBytes;

constexpr uid_t kNobody = 65534;

const char* const kMouseUevent = "DRIVER=hid-generic\nHID_ID=0003:000018F8:00000F99\n"
                                 "HID_NAME=Virevur Mouse\n";
const char* const kKeyboardUevent = "DRIVER=hid-generic\nHID_ID=0003:0000046D:0000C31C\n";

std::string factoryStore()
{
    std::string text = "[Init]\r\nCurConfig=1\r\n";
    for (int slot = 1; slot <= 5; ++slot)
        text += "[Config" + std::to_string(slot) +
                "]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=17\r\nK5=18\r\nK6=5\r\nK7=4\r\nDPI_LEVEL=0\r\n"
                "WHEEL_STATUS=0\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\nDPI_SET2=2\r\nDPI_SET_EN2=1\r\n"
                "DPI_SET3=4\r\nDPI_SET_EN3=1\r\nDPI_SET4=0\r\nDPI_SET_EN4=1\r\nLED_STATUS=0\r\n";
    return text;
}

// A prepared system: the folders of /sys, /dev and the udev rules under a folder of the test's,
// and the program's data folder beside them.
class SystemTree
{
public:
    SystemTree()
    {
        std::filesystem::create_directories(root / "sys/bus/usb/devices");
        std::filesystem::create_directories(root / "sys/class/hidraw");
        std::filesystem::create_directories(root / "dev");
        std::filesystem::create_directories(data);
        writeBytes(data / "config.ini", factoryStore());
        writeBytes(data / "Macro.dat", "[Macros]\r\nmacroNum=0\r\n");
    }

    void addUsbMouse(const std::string& name = "1-4") { addUsbDevice(name, "18f8"); }
    // A USB device with the mouse's product number and the given vendor.
    void addUsbDevice(const std::string& name, const std::string& vendor)
    {
        std::filesystem::create_directories(root / "sys/bus/usb/devices" / name);
        writeBytes(root / "sys/bus/usb/devices" / name / "idVendor", vendor + "\n");
        writeBytes(root / "sys/bus/usb/devices" / name / "idProduct", "0f99\n");
    }
    // A hidraw device with its node (mode; none: no node).
    void addHidraw(const std::string& name, const char* uevent, std::optional<mode_t> mode)
    {
        std::filesystem::create_directories(root / "sys/class/hidraw" / name / "device");
        writeBytes(root / "sys/class/hidraw" / name / "device/uevent", uevent);
        if (mode) {
            writeBytes(root / "dev" / name, "");
            ::chmod((root / "dev" / name).c_str(), *mode);
        }
    }
    void addRule(const std::string& folder, const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(root / folder);
        writeBytes(root / folder / name, text);
    }
    void installRule(const std::string& folder = "usr/lib/udev/rules.d")
    {
        addRule(folder, "70-virevur.rules", test::readBytes(VIREVUR_UDEV_RULE));
    }

    // The real services, with the tree named as the tool takes it from the environment.
    ctl::Services services() const
    {
        const test::ScopedEnv system("VIREVUR_SYSTEM_ROOT", root.c_str());
        ctl::Services services = ctl::defaultServices();
        EXPECT_EQ(services.systemRoot, root);
        const std::filesystem::path folder = data;
        services.programPaths = [folder] { return ProgramPaths::fromAppDir(folder); };
        services.statusNotifierWatcher = [] { return std::optional<bool>(true); };
        services.xembedTray = [] { return std::optional<bool>(); };
        return services;
    }

    test::TempDir dir;
    const std::filesystem::path root = dir / "root";
    const std::filesystem::path data = dir / "data";
};

ctl::DoctorCheck check(const std::vector<ctl::DoctorCheck>& checks, const std::string& id)
{
    for (const ctl::DoctorCheck& c : checks) {
        if (c.id == id)
            return c;
    }
    static const ctl::DoctorCheck none{"absent", "", Status::Skip, "", {}, ""};
    ADD_FAILURE() << "no check " << id;
    return none;
}

struct Expected {
    Status status;
    std::string detail; // a part of the detail; "ROOT" stands for the tree's root
    std::string fix;    // a part of the fix; "" when the check passes
};

struct TreeCase {
    const char* name;
    std::function<void(SystemTree&)> prepare;
    Expected mouse, hidraw, rule;
};

void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoctorTreeTest : public ::testing::TestWithParam<TreeCase>
{
};

void expectCheck(const ctl::DoctorCheck& found, Expected expected, const std::string& root)
{
    for (auto at = expected.detail.find("ROOT"); at != std::string::npos;
         at = expected.detail.find("ROOT", at + root.size()))
        expected.detail.replace(at, 4, root);
    EXPECT_EQ(found.status, expected.status) << found.id << ": " << found.detail;
    EXPECT_NE(found.detail.find(expected.detail), std::string::npos)
        << found.id << ": " << found.detail;
    if (expected.fix.empty()) {
        EXPECT_EQ(found.fix, "") << found.id;
    } else {
        EXPECT_NE(found.fix.find(expected.fix), std::string::npos) << found.id << ": " << found.fix;
    }
}

TEST_P(DoctorTreeTest, ChecksTheMouseItsNodesAndTheRule)
{
    const TreeCase& c = GetParam();
    SystemTree tree;
    c.prepare(tree);
    const auto checks = ctl::runDoctorChecks(tree.services());
    expectCheck(check(checks, "mouse"), c.mouse, tree.root.string());
    expectCheck(check(checks, "hidraw"), c.hidraw, tree.root.string());
    expectCheck(check(checks, "udev-rule"), c.rule, tree.root.string());
}

const Expected kNoMouse{Status::Fail, "no USB device 18f8:0f99", "plug the mouse in"};
const Expected kMousePresent{Status::Pass, "USB 18f8:0f99 at 1-4", ""};
const Expected kNoRule{Status::Fail, "no udev rule names the mouse",
                       "sudo cp resources/70-virevur.rules /etc/udev/rules.d/"};
const Expected kRuleInstalled{Status::Pass, "ROOT/usr/lib/udev/rules.d/70-virevur.rules", ""};

INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorTreeTest,
    ::testing::Values(
        TreeCase{"NothingAttached", [](SystemTree&) {}, kNoMouse,
                 Expected{Status::Skip, "the mouse is not attached", ""}, kNoRule},
        TreeCase{"OtherDevicesOnly",
                 [](SystemTree& tree) {
                     tree.addUsbDevice("1-1", "046d");
                     tree.addHidraw("hidraw0", kKeyboardUevent, 0666);
                 },
                 kNoMouse, Expected{Status::Skip, "not attached", ""}, kNoRule},
        TreeCase{
            "EverythingInPlace",
            [](SystemTree& tree) {
                tree.addUsbMouse();
                tree.addHidraw("hidraw0", kKeyboardUevent, 0600);
                tree.addHidraw("hidraw2", kMouseUevent, 0666);
                tree.addHidraw("hidraw3", kMouseUevent, 0666);
                tree.installRule();
            },
            kMousePresent,
            Expected{Status::Pass, "ROOT/dev/hidraw2, ROOT/dev/hidraw3 readable and writable", ""},
            kRuleInstalled},
        TreeCase{"NoHidrawNode",
                 [](SystemTree& tree) {
                     tree.addUsbMouse();
                     tree.installRule();
                 },
                 kMousePresent,
                 Expected{Status::Fail, "the mouse has no hidraw node", "modprobe hidraw"},
                 kRuleInstalled},
        TreeCase{"NodeMissingFromDev",
                 [](SystemTree& tree) {
                     tree.addUsbMouse();
                     tree.addHidraw("hidraw5", kMouseUevent, std::nullopt);
                     tree.installRule("etc/udev/rules.d");
                 },
                 kMousePresent,
                 Expected{Status::Fail, "ROOT/dev/hidraw5 missing", "udevadm trigger"},
                 Expected{Status::Pass, "ROOT/etc/udev/rules.d/70-virevur.rules", ""}},
        TreeCase{"RuleMaskedByAnEmptyFileOfTheSameName",
                 [](SystemTree& tree) {
                     tree.installRule();
                     tree.addRule("etc/udev/rules.d", "70-virevur.rules", "");
                 },
                 kNoMouse, Expected{Status::Skip, "", ""}, kNoRule},
        TreeCase{"RuleCommentedOut",
                 [](SystemTree& tree) {
                     tree.addRule("etc/udev/rules.d", "99-mine.rules",
                                  "# ATTRS{idVendor}==\"18f8\", ATTRS{idProduct}==\"0f99\"\n");
                 },
                 kNoMouse, Expected{Status::Skip, "", ""}, kNoRule},
        TreeCase{"RuleOfTheUsersOwn",
                 [](SystemTree& tree) {
                     tree.addRule("etc/udev/rules.d", "99-mine.rules",
                                  "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"18F8\", "
                                  "ATTRS{idProduct}==\"0F99\", MODE=\"0666\"\n");
                 },
                 kNoMouse, Expected{Status::Skip, "", ""},
                 Expected{Status::Pass, "99-mine.rules", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs body in a child process as an ordinary user and hands back what it wrote: root may open
// every node whatever its mode, so what an ordinary user meets is tried as one. Without root the
// test itself is an ordinary user.
std::string asOrdinaryUser(const std::function<std::string()>& body)
{
    if (::geteuid() != 0)
        return body();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const std::string text = body();
        const bool written =
            ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

std::string nodesVerdict(const SystemTree& tree)
{
    const auto checks = ctl::runDoctorChecks(tree.services());
    const ctl::DoctorCheck nodes = check(checks, "hidraw");
    const char* status[] = {"pass", "fail", "skip"};
    return std::string(status[static_cast<int>(nodes.status)]) + "|" + nodes.detail + "|" +
           nodes.fix;
}

TEST(DoctorTest, NodesThatThisUserCannotOpenFailWithTheFix)
{
    const mode_t closed = ::geteuid() == 0 ? 0600 : 0;
    const std::string user = ::geteuid() == 0 ? "nobody" : "";
    SystemTree tree;
    tree.addUsbMouse();
    tree.addHidraw("hidraw4", kMouseUevent, closed);

    // Without the rule, installing it is the fix.
    std::string verdict = asOrdinaryUser([&] { return nodesVerdict(tree); });
    EXPECT_TRUE(verdict.starts_with("fail|" + (tree.root / "dev/hidraw4").string() +
                                    " cannot be read and written by " + user))
        << verdict;
    EXPECT_NE(verdict.find("sudo cp resources/70-virevur.rules"), std::string::npos) << verdict;

    // With the rule, the node was made before it or the user is not at the seat.
    tree.installRule();
    verdict = asOrdinaryUser([&] { return nodesVerdict(tree); });
    EXPECT_TRUE(verdict.starts_with("fail|")) << verdict;
    EXPECT_NE(verdict.find("udevadm trigger --action=change --subsystem-match=hidraw"),
              std::string::npos)
        << verdict;

    // The same node opened to everyone passes.
    ::chmod((tree.root / "dev/hidraw4").c_str(), 0666);
    verdict = asOrdinaryUser([&] { return nodesVerdict(tree); });
    EXPECT_TRUE(verdict.starts_with("pass|")) << verdict;
}

TEST(DoctorTest, SyntheticInputReachesTheSessionOrSaysWhatToInstall)
{
    SystemTree tree;
    ScopedEnv noForce("VIREVUR_INPUT", nullptr);
    {
        // A uinput node that opens for writing: keys reach every application.
        writeBytes(tree.root / "dev/uinput", "");
        ScopedEnv session("XDG_SESSION_TYPE", "wayland");
        const auto input = check(ctl::runDoctorChecks(tree.services()), "session");
        EXPECT_EQ(input.status, Status::Pass) << input.detail;
        EXPECT_NE(input.detail.find("Wayland session; uinput:"), std::string::npos) << input.detail;
        std::filesystem::remove(tree.root / "dev/uinput");
    }
    {
        ScopedEnv forced("VIREVUR_INPUT", "none");
        const auto input = check(ctl::runDoctorChecks(tree.services()), "session");
        EXPECT_EQ(input.status, Status::Fail);
        EXPECT_NE(input.detail.find("none: forced by VIREVUR_INPUT"), std::string::npos)
            << input.detail;
        EXPECT_NE(input.fix.find("70-virevur.rules"), std::string::npos);
    }
    {
        // XTest reaches X applications only: enough in an X session, not under Wayland.
        // Held open so that the server does not reset between the probes' connections.
        test::HeldXConnection held;
        if (!held.open())
            GTEST_SKIP() << "no X display";
        ScopedEnv x11("XDG_SESSION_TYPE", "x11");
        EXPECT_EQ(check(ctl::runDoctorChecks(tree.services()), "session").status, Status::Pass);
        ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
        const auto input = check(ctl::runDoctorChecks(tree.services()), "session");
        EXPECT_EQ(input.status, Status::Fail);
        EXPECT_NE(input.detail.find("Wayland session; xtest:"), std::string::npos) << input.detail;
    }
}

TEST(DoctorTest, NotificationAreaFromEitherProtocol)
{
    SystemTree tree;
    struct TrayCase {
        std::optional<bool> watcher, xembed;
        Status status;
        std::string detail;
    };
    for (const TrayCase& c : {
             TrayCase{true, std::nullopt, Status::Pass, "StatusNotifierWatcher"},
             TrayCase{std::nullopt, true, Status::Pass, "XEmbed notification area"},
             TrayCase{false, false, Status::Fail,
                      "no StatusNotifierWatcher on the session bus, "
                      "no XEmbed notification area on the X display"},
             TrayCase{std::nullopt, std::nullopt, Status::Fail,
                      "no session bus to ask, no X display to ask"},
         }) {
        ctl::Services services = tree.services();
        services.statusNotifierWatcher = [&] { return c.watcher; };
        services.xembedTray = [&] { return c.xembed; };
        const auto tray = check(ctl::runDoctorChecks(services), "tray");
        EXPECT_EQ(tray.status, c.status);
        EXPECT_NE(tray.detail.find(c.detail), std::string::npos) << tray.detail;
    }
}

TEST(DoctorTest, DataFolderAndItsFiles)
{
    SystemTree tree;
    auto checks = ctl::runDoctorChecks(tree.services());
    EXPECT_EQ(check(checks, "data-folder").status, Status::Pass);
    EXPECT_EQ(check(checks, "config").status, Status::Pass) << check(checks, "config").detail;
    EXPECT_EQ(check(checks, "macros").status, Status::Pass) << check(checks, "macros").detail;

    writeBytes(tree.data / "config.ini", "[Init]\r\nCurConfig=1\r\n");
    checks = ctl::runDoctorChecks(tree.services());
    const auto config = check(checks, "config");
    EXPECT_EQ(config.status, Status::Fail);
    EXPECT_NE(config.detail.find("[Config1] is missing"), std::string::npos) << config.detail;
    EXPECT_EQ(config.problems.size(), 4u);

    std::filesystem::remove_all(tree.data);
    checks = ctl::runDoctorChecks(tree.services());
    EXPECT_EQ(check(checks, "data-folder").status, Status::Fail);
    EXPECT_NE(check(checks, "data-folder").detail.find("does not exist"), std::string::npos);
    EXPECT_EQ(check(checks, "config").status, Status::Skip);
    EXPECT_EQ(check(checks, "macros").status, Status::Skip);
}

struct FileCase {
    const char* name;
    std::string text;
    std::vector<std::string> problems;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreProblemsTest : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(StoreProblemsTest, Lists)
{
    test::TempDir dir;
    writeBytes(dir / "config.ini", GetParam().text);
    EXPECT_EQ(ctl::profileStoreProblems(dir / "config.ini"), GetParam().problems);
}

std::string storeWith(const std::string& from, const std::string& to)
{
    std::string text = factoryStore();
    const auto at = text.find(from);
    return text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreProblemsTest,
    ::testing::Values(
        FileCase{"Clean", factoryStore(), {}},
        FileCase{"NoCurrentProfile",
                 storeWith("CurConfig=1\r\n", ""),
                 {"[Init] CurConfig is missing (the program starts on profile 0)"}},
        FileCase{"CurrentProfileOutOfRange",
                 storeWith("CurConfig=1", "CurConfig=6"),
                 {"[Init] CurConfig=6 names no profile from 1 to 5"}},
        FileCase{"ValueLongerThanItsBuffer",
                 storeWith("K2=3", "K2=12345"),
                 {"[Config1] K2=12345 is read as 1234",
                  "[Config1] K2=1234 is a code the mouse does not take"}},
        FileCase{"ValueNotANumber",
                 storeWith("DPI_SET1=1", "DPI_SET1=fast"),
                 {"[Config1] DPI_SET1=fast is read as 0"}},
        FileCase{"KeyMissing",
                 storeWith("LED_STATUS=0\r\n", ""),
                 {"[Config1] LED_STATUS is missing (read as 0)"}},
        FileCase{"OutOfRangeAndColourKey",
                 storeWith("K1=1\r\nK2=3\r\nK3=2", "K1=19\r\nK2=3\r\nK3=2"),
                 {"[Config1] no button of K1 to K7 holds the left click (code 1) (the program "
                  "repairs it)",
                  "[Config1] K1=19 is a code the mouse does not take"}},
        FileCase{"EmptyFile",
                 "",
                 {"[Init] CurConfig is missing (the program starts on profile 0)",
                  "[Config1] is missing (the program loads it as zeros)",
                  "[Config2] is missing (the program loads it as zeros)",
                  "[Config3] is missing (the program loads it as zeros)",
                  "[Config4] is missing (the program loads it as zeros)",
                  "[Config5] is missing (the program loads it as zeros)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileProblemsTest, MissingFilesAndMacroFiles)
{
    test::TempDir dir;
    EXPECT_EQ(ctl::profileStoreProblems(dir / "absent.ini"),
              std::vector<std::string>{"the file is missing"});
    EXPECT_EQ(ctl::macroFileProblems(dir / "absent.dat"),
              std::vector<std::string>{"the file is missing"});

    struct MacroCase {
        std::string text;
        std::vector<std::string> problems;
    };
    const std::string good(3192, '0');
    std::string highField = good;
    highField.replace(3 * 50, 3, "300");
    std::string nameWithoutEnd = good;
    for (int unit = 0; unit < 20; ++unit)
        nameWithoutEnd.replace(6 * unit, 3, "065");
    for (const MacroCase& c : {
             MacroCase{"[Macros]\r\nmacroNum=1\r\n0=" + good + "\r\n", {}},
             MacroCase{"[Other]\r\n", {"[Macros] is missing (no macros are read)"}},
             MacroCase{"[Macros]\r\nmacroNum=13\r\n",
                       {"macroNum=13 is not a number of macros from 0 to 12"}},
             MacroCase{"[Macros]\r\nmacroNum=2\r\n0=" + good + "\r\n",
                       {"macro 1 is missing (read as an empty macro)"}},
             MacroCase{"[Macros]\r\nmacroNum=1\r\n0=001002\r\n",
                       {"macro 0 is damaged: 3192 digits expected, found 6 characters"}},
             MacroCase{"[Macros]\r\nmacroNum=1\r\n0=" + highField + "\r\n",
                       {"macro 0: field 50 is above 255"}},
             MacroCase{"[Macros]\r\nmacroNum=1\r\n0=" + nameWithoutEnd + "\r\n",
                       {"macro 0: the name has no end within its 20 characters"}},
         }) {
        writeBytes(dir / "Macro.dat", c.text);
        EXPECT_EQ(ctl::macroFileProblems(dir / "Macro.dat"), c.problems) << c.text.substr(0, 40);
    }
}

TEST(DoctorTest, PrintsOneLinePerCheckWithTheFixOfAFailedOne)
{
    std::vector<ctl::DoctorCheck> checks{
        {"mouse", "mouse attached", Status::Pass, "USB 18f8:0f99 at 1-4", {}, ""},
        {"hidraw", "hidraw nodes", Status::Fail, "/dev/hidraw2 cannot be read", {}, "do \"this\""},
        {"config",
         "config.ini",
         Status::Fail,
         "x: first",
         {"a", "b", "c", "d", "e", "f", "g"},
         "fix it"},
        {"tray", "notification area", Status::Skip, "none\tat all", {}, ""},
    };
    std::ostringstream text;
    ctl::printDoctorText(text, checks);
    EXPECT_EQ(text.str(), "✓ mouse attached     USB 18f8:0f99 at 1-4\n"
                          "✗ hidraw nodes       /dev/hidraw2 cannot be read\n"
                          "    fix: do \"this\"\n"
                          "✗ config.ini         x: first\n"
                          "    a\n    b\n    c\n    d\n    e\n"
                          "    … and 2 more\n"
                          "    fix: fix it\n"
                          "– notification area  none\tat all\n");
    std::ostringstream json;
    ctl::printDoctorJson(json, {checks[1], checks[3]});
    EXPECT_EQ(json.str(),
              "{\"ok\": false, \"checks\": [\n"
              "  {\"id\": \"hidraw\", \"title\": \"hidraw nodes\", \"status\": \"fail\", "
              "\"detail\": \"/dev/hidraw2 cannot be read\", \"problems\": [], "
              "\"fix\": \"do \\\"this\\\"\"},\n"
              "  {\"id\": \"tray\", \"title\": \"notification area\", \"status\": \"skip\", "
              "\"detail\": \"none\\tat all\", \"problems\": [], \"fix\": \"\"}\n"
              "]}\n");
    EXPECT_EQ(ctl::jsonString("a\\b\x01 é"), "\"a\\\\b\\u0001 é\"");
}

// Here (no mouse, no rule, a virtual display): the doctor prints every check and fails.
TEST(DoctorTest, RunHerePrintsEveryCheckAndFails)
{
    std::ostringstream out, err;
    EXPECT_EQ(ctl::dispatch({"doctor"}, out, err), ctl::kExitFailure);
    const std::string text = out.str();
    for (const char* line :
         {"✗ mouse attached", "– hidraw nodes", "udev rule", "synthetic input", "notification area",
          "data folder", "config.ini", "Macro.dat", "skin folder"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_NE(err.str().find("checks failed"), std::string::npos) << err.str();
    EXPECT_EQ(ctl::dispatch({"doctor", "--bogus"}, out, err), ctl::kExitUsage);
}

// The tool itself, pointed at a prepared tree through VIREVUR_SYSTEM_ROOT.
TEST(DoctorTest, TheToolReadsTheSystemTreeNamedByTheEnvironment)
{
    SystemTree tree;
    tree.addUsbMouse();
    tree.addHidraw("hidraw1", kMouseUevent, 0666);
    tree.installRule();
    const test::CommandResult result =
        test::runCommand("VIREVUR_SYSTEM_ROOT=" + test::shellQuoted(tree.root) +
                         " " VIREVURCTL_PATH " doctor --json");
    EXPECT_TRUE(result.output.starts_with("{\"ok\": ")) << result.output;
    for (const char* id : {"mouse", "hidraw", "udev-rule"})
        EXPECT_NE(result.output.find("{\"id\": \"" + std::string(id) + "\", \"title\": "),
                  std::string::npos);
    EXPECT_NE(result.output.find("\"status\": \"pass\", \"detail\": \"USB 18f8:0f99 at 1-4\""),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find((tree.root / "dev/hidraw1").string() + " readable and writable"),
              std::string::npos);
}

} // namespace
} // namespace virevur
