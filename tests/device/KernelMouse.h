#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace virevur::test
{

// The test mouse (virevur-test-mouse, a FUSE file system) behind real device nodes: in a mount
// namespace of this process's own, /dev is a fresh tmpfs holding the host's null, zero and
// urandom and, as /dev/hidraw0, /dev/hidraw1 and so on, the test mouse's files; /sys is a tree
// laid out as the kernel lays out the hidraw nodes, their hid devices and USB interfaces. The
// hidraw adapter then finds, opens and talks to the nodes through the kernel, as it does on a
// user's machine, and so do the processes this one starts.
//
// Needs root (a mount namespace, FUSE mounts); unavailableReason() says why it cannot run here.
// One at a time per process.
class KernelMouse
{
public:
    // One hidraw node: its number, the test mouse's file behind it ("pointing", "input",
    // "feature", "keyboard"), whether /dev has it (false: sysfs lists a node that is gone) and
    // whether sysfs carries its report descriptor.
    struct Node {
        int number;
        std::string file;
        bool deviceFile = true;
        bool sysfsDescriptor = true;
    };
    // The keyboard of another maker on hidraw0, then the mouse's pointing, input and feature
    // collections on hidraw1 to hidraw3.
    static std::vector<Node> usualNodes();

    // Empty when the test mouse can run here; otherwise why not (for GTEST_SKIP).
    static std::string unavailableReason();

    explicit KernelMouse(std::vector<Node> nodes = usualNodes());
    ~KernelMouse();
    KernelMouse(const KernelMouse&) = delete;
    KernelMouse& operator=(const KernelMouse&) = delete;

    // Empty when everything is in place; otherwise what failed.
    const std::string& error() const { return m_error; }

    // The prepared sysfs tree (also bound on /sys).
    std::filesystem::path sysfsRoot() const { return m_base / "sys"; }

    // Commands of the test mouse's control file (see FuseTestMouse.cpp). False when refused.
    bool command(const std::string& line) const;
    // The log: lines "open ...", "feature ...", "write ...", then "waiting N" and "state ...".
    std::vector<std::string> log() const;
    // The feature reports the feature node was given, byte for byte, in order ("feature
    // feature ..." lines; refused ones too when all is true).
    std::vector<std::vector<std::uint8_t>> featureReports(bool all = false) const;
    // The "open" lines of the log.
    std::vector<std::string> opens() const;
    // The "state ..." line.
    std::string state() const;
    // How many reads wait in the test mouse for a report.
    int waitingReads() const;

private:
    void setUp(const std::vector<Node>& nodes);
    void writeSysfs(const std::vector<Node>& nodes) const;

    std::filesystem::path m_base;
    pid_t m_server = -1;
    std::vector<std::string> m_mounts; // in the order made, undone in reverse
    std::string m_error;
};

} // namespace virevur::test
