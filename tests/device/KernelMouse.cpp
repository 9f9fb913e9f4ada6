#include "tests/device/KernelMouse.h"

#include <linux/hidraw.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace virevur::test
{
namespace
{

namespace fs = std::filesystem;

std::string errnoText(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// The mount namespace is entered once per process and kept; every KernelMouse undoes its own
// mounts, so the process sees the host's /dev and /sys again between them.
const std::string& enterPrivateMountNamespace()
{
    static const std::string error = [] {
        std::error_code ignored;
        std::size_t threads = 0;
        for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task", ignored))
            ++threads;
        // unshare(CLONE_NEWNS) moves only the calling thread; others would keep the host's view.
        if (threads != 1)
            return std::string("the process already runs other threads");
        if (::unshare(CLONE_NEWNS) != 0)
            return errnoText("unshare(CLONE_NEWNS)");
        // Nothing mounted here may reach the host.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errnoText("making / private");
        return std::string();
    }();
    return error;
}

void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void link(const fs::path& at, const fs::path& target)
{
    fs::create_directories(at.parent_path());
    fs::create_symlink(fs::relative(target, at.parent_path()), at);
}

std::string hex4(unsigned value, bool upper)
{
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value & 0xFFFF);
    return text;
}

struct NodeIdentity {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string descriptor;
};

// Asks the test mouse's file what a kernel would know of its device.
bool identify(const fs::path& file, NodeIdentity& identity)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    hidraw_devinfo info{};
    int size = 0;
    hidraw_report_descriptor descriptor{};
    bool ok = ::ioctl(fd, HIDIOCGRAWINFO, &info) == 0 &&
              ::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 &&
              size < HID_MAX_DESCRIPTOR_SIZE;
    if (ok) {
        descriptor.size = static_cast<__u32>(size);
        ok = ::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0;
    }
    ::close(fd);
    if (!ok)
        return false;
    identity.vendor = static_cast<std::uint16_t>(info.vendor);
    identity.product = static_cast<std::uint16_t>(info.product);
    identity.descriptor.assign(reinterpret_cast<const char*>(descriptor.value),
                               static_cast<std::size_t>(size));
    return true;
}

} // namespace

std::vector<KernelMouse::Node> KernelMouse::usualNodes()
{
    return {{0, "keyboard"}, {1, "pointing"}, {2, "input"}, {3, "feature"}};
}

std::string KernelMouse::unavailableReason()
{
    if (::geteuid() != 0)
        return "the kernel-served test mouse needs root (a mount namespace and FUSE mounts); "
               "it runs as root in CI";
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "no usable /dev/fuse here";
    if (::access(VIREVUR_TEST_MOUSE_PATH, X_OK) != 0)
        return std::string("the test mouse is not built: ") + VIREVUR_TEST_MOUSE_PATH;
    const std::string& error = enterPrivateMountNamespace();
    return error.empty() ? error : "no private mount namespace: " + error;
}

KernelMouse::KernelMouse(std::vector<Node> nodes)
{
    m_error = unavailableReason();
    if (m_error.empty())
        setUp(nodes);
}

void KernelMouse::setUp(const std::vector<Node>& nodes)
{
    char pattern[] = "/tmp/virevur-kernel-mouse-XXXXXX";
    if (!::mkdtemp(pattern)) {
        m_error = errnoText("mkdtemp");
        return;
    }
    m_base = pattern;
    fs::create_directories(m_base / "mnt");
    fs::create_directories(m_base / "dev");

    // The server, with a pipe on which it says when it is mounted.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        m_error = errnoText("pipe");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    const std::string mountPoint = (m_base / "mnt").string();
    char* argv[] = {const_cast<char*>(VIREVUR_TEST_MOUSE_PATH),
                    const_cast<char*>(mountPoint.c_str()), nullptr};
    const int spawned =
        ::posix_spawn(&m_server, VIREVUR_TEST_MOUSE_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        m_server = -1;
        m_error = "cannot start the test mouse";
        return;
    }
    pollfd wait{ready[0], POLLIN, 0};
    char answer[16] = {};
    const bool up = ::poll(&wait, 1, 10000) == 1 &&
                    ::read(ready[0], answer, sizeof answer - 1) > 0 &&
                    std::string_view(answer).starts_with("ready");
    ::close(ready[0]);
    if (!up) {
        m_error = "the test mouse did not mount";
        return;
    }

    writeSysfs(nodes);
    if (!m_error.empty())
        return;

    // A /dev of its own: the host's harmless nodes and the test mouse's files as hidraw nodes.
    const fs::path dev = m_base / "dev";
    if (::mount("tmpfs", dev.c_str(), "tmpfs", 0, "mode=0755") != 0) {
        m_error = errnoText("mounting a tmpfs for /dev");
        return;
    }
    m_mounts.push_back(dev.string());
    std::vector<std::pair<fs::path, fs::path>> binds;
    for (const char* name : {"null", "zero", "urandom"})
        binds.emplace_back(fs::path("/dev") / name, dev / name);
    for (const Node& node : nodes) {
        if (node.deviceFile)
            binds.emplace_back(m_base / "mnt" / node.file,
                               dev / ("hidraw" + std::to_string(node.number)));
    }
    for (const auto& [from, to] : binds) {
        writeText(to, "");
        if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_error = errnoText("binding " + from.string());
            return;
        }
    }
    fs::create_directories(dev / "shm");
    for (const auto& [from, to] :
         std::map<fs::path, fs::path>{{dev, "/dev"}, {m_base / "sys", "/sys"}}) {
        if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            m_error = errnoText("binding over " + to.string());
            return;
        }
        m_mounts.push_back(to.string());
    }
    command("clear"); // the questions asked for the sysfs tree are not the test's
}

void KernelMouse::writeSysfs(const std::vector<Node>& nodes) const
{
    const fs::path sys = m_base / "sys";
    const fs::path hub = sys / "devices/pci0000:00/0000:00:14.0/usb1";
    fs::create_directories(sys / "class/hidraw");
    fs::create_directories(sys / "bus/usb/devices");
    fs::create_directories(sys / "bus/hid/devices");
    writeText(hub / "uevent",
              "MAJOR=189\nMINOR=0\nDEVNAME=bus/usb/001/001\nDEVTYPE=usb_device\n"
              "DRIVER=usb\nPRODUCT=1d6b/2/606\nTYPE=9/0/1\nBUSNUM=001\nDEVNUM=001\n");
    link(hub / "subsystem", sys / "bus/usb");
    std::map<std::string, int> interfaces; // per USB device: interfaces made so far
    int usbDevices = 0;
    std::map<std::string, std::string> usbOfMaker;
    for (const Node& node : nodes) {
        // What sysfs says of a node is what its device says of itself.
        const std::string& file = node.file;
        NodeIdentity identity;
        if (!identify(m_base / "mnt" / file, identity)) {
            const_cast<KernelMouse*>(this)->m_error = "cannot ask the test mouse's " + file;
            return;
        }
        const std::string maker =
            hex4(identity.vendor, false) + ":" + hex4(identity.product, false);
        if (!usbOfMaker.count(maker)) {
            const std::string name = "1-" + std::to_string(++usbDevices);
            usbOfMaker[maker] = name;
            const fs::path usb = hub / name;
            writeText(
                usb / "uevent",
                "MAJOR=189\nMINOR=" + std::to_string(usbDevices) + "\nDEVNAME=bus/usb/001/00" +
                    std::to_string(usbDevices + 1) + "\nDEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=" +
                    hex4(identity.vendor, false) + "/" + hex4(identity.product, false) + "/100\n");
            writeText(usb / "idVendor", hex4(identity.vendor, false) + "\n");
            writeText(usb / "idProduct", hex4(identity.product, false) + "\n");
            link(usb / "subsystem", sys / "bus/usb");
            link(sys / "bus/usb/devices" / name, usb);
        }
        const std::string usbName = usbOfMaker[maker];
        const int interface = interfaces[usbName]++;
        const fs::path usbInterface = hub / usbName / (usbName + ":1." + std::to_string(interface));
        writeText(usbInterface / "uevent",
                  "DEVTYPE=usb_interface\nDRIVER=usbhid\nPRODUCT=" + hex4(identity.vendor, false) +
                      "/" + hex4(identity.product, false) + "/100\nTYPE=0/0/0\nINTERFACE=3/0/0\n");
        writeText(usbInterface / "bInterfaceNumber", "0" + std::to_string(interface) + "\n");
        link(usbInterface / "subsystem", sys / "bus/usb");

        const std::string hidName = "0003:" + hex4(identity.vendor, true) + ":" +
                                    hex4(identity.product, true) + "." +
                                    hex4(static_cast<unsigned>(node.number + 1), true);
        const fs::path hid = usbInterface / hidName;
        writeText(hid / "uevent",
                  "DRIVER=hid-generic\nHID_ID=0003:0000" + hex4(identity.vendor, true) + ":0000" +
                      hex4(identity.product, true) + "\nHID_NAME=Test " + file +
                      "\nHID_PHYS=usb-0000:00:14.0-" + usbName.substr(2) + "/input" +
                      std::to_string(interface) + "\nHID_UNIQ=\nMODALIAS=hid:b0003g0001v0000" +
                      hex4(identity.vendor, true) + "p0000" + hex4(identity.product, true) + "\n");
        if (node.sysfsDescriptor)
            writeText(hid / "report_descriptor", identity.descriptor);
        link(hid / "subsystem", sys / "bus/hid");
        link(sys / "bus/hid/devices" / hidName, hid);

        const std::string name = "hidraw" + std::to_string(node.number);
        const fs::path hidraw = hid / "hidraw" / name;
        writeText(hidraw / "uevent",
                  "MAJOR=242\nMINOR=" + std::to_string(node.number) + "\nDEVNAME=" + name + "\n");
        writeText(hidraw / "dev", "242:" + std::to_string(node.number) + "\n");
        link(hidraw / "subsystem", sys / "class/hidraw");
        link(hidraw / "device", hid);
        link(sys / "class/hidraw" / name, hidraw);
    }
}

KernelMouse::~KernelMouse()
{
    for (auto it = m_mounts.rbegin(); it != m_mounts.rend(); ++it)
        ::umount2(it->c_str(), MNT_DETACH);
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        int status = 0;
        ::waitpid(m_server, &status, 0);
    }
    if (!m_base.empty()) {
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
}

bool KernelMouse::command(const std::string& line) const
{
    const int fd = ::open((m_base / "mnt/control").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = line + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

std::vector<std::string> KernelMouse::log() const
{
    std::ifstream in(m_base / "mnt/log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::vector<std::uint8_t>> KernelMouse::featureReports(bool all) const
{
    std::vector<std::vector<std::uint8_t>> reports;
    for (const std::string& line : log()) {
        if (!line.starts_with("feature feature ") || (!all && !line.ends_with("-> ok")))
            continue;
        std::istringstream words(line.substr(16));
        std::vector<std::uint8_t> bytes;
        for (std::string word; words >> word && word != "->";)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        reports.push_back(std::move(bytes));
    }
    return reports;
}

std::vector<std::string> KernelMouse::opens() const
{
    std::vector<std::string> lines;
    for (const std::string& line : log()) {
        if (line.starts_with("open "))
            lines.push_back(line);
    }
    return lines;
}

int KernelMouse::waitingReads() const
{
    for (const std::string& line : log()) {
        if (line.starts_with("waiting "))
            return std::stoi(line.substr(8));
    }
    return -1;
}

std::string KernelMouse::state() const
{
    const auto lines = log();
    return lines.empty() ? std::string() : lines.back();
}

} // namespace virevur::test
