// virevur-test-mouse MOUNTPOINT: the mouse served by the kernel, for tests of the hidraw adapter.
//
// A FUSE file system whose files behave as the hidraw nodes of the mouse, one per top-level
// collection as its firmware exposes them, plus a keyboard of another maker:
//
//   pointing   the ordinary mouse collection (usage page 1, usage 2), report ID 1
//   input      the vendor input collection (0xFF00, 1), report ID 6, 9-byte reports
//   feature    the vendor feature collection (0xFF01, 1), report ID 7, 9-byte reports
//   keyboard   a keyboard of vendor 0x1234, product 0x5678, reports without an ID
//
// Each answers the hidraw ioctls (HIDIOCGRAWINFO, HIDIOCGRDESCSIZE, HIDIOCGRDESC,
// HIDIOCSFEATURE), read(2) and poll(2) as the kernel's hidraw driver does: a read waits for an
// input report (EAGAIN when the file is non-blocking), delivers it cut to the reader's buffer, and
// fails with EIO once the mouse is unplugged; open, write and the ioctls then fail with ENODEV;
// poll reports POLLIN while a report waits, POLLOUT always, and POLLERR | POLLHUP once unplugged.
// The mouse itself is the simulated mouse: the feature node's reports go to it and change its
// state, and its reports for the host come out of the input node.
//
//   control    write commands, one a line:
//                click N          the user clicks device button N (reported when set to 0x1F)
//                press N          a press report for button N whatever it is set to
//                input HEX...     an input report of any length, as given
//                unplug / replug
//                unplug-after N   unplug right after the next N feature reports
//                descriptor-size NODE N   HIDIOCGRDESCSIZE of NODE answers N from now on
//                clear            forget the log
//   log        read: what happened, one a line, then the mouse's state:
//                open NODE rdonly|wronly|rdwr[+nonblock]
//                feature NODE HEX... -> ok|EPIPE|ENODEV|EINVAL
//                write NODE HEX...
//                waiting N        reads waiting for a report now
//                state buttons=C1,...,C8 wheel=W level=L step=S led=M released=0|1
//
// It prints "ready" on standard output once mounted, and ends on SIGTERM, SIGINT or SIGHUP (and
// when its parent ends), unplugging the mouse first so that no reader is left waiting.
#define FUSE_USE_VERSION 35
#include <fuse_lowlevel.h>

#include "platform/fake/SimulatedMouse.h"

#include <linux/hidraw.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <vector>

using namespace virevur;

namespace
{

enum Inode : fuse_ino_t { kRoot = 1, kPointing, kInput, kFeature, kKeyboard, kControl, kLog };

struct HidrawFile {
    const char* name;
    Inode inode;
    bool mouse; // unplugging the mouse takes it away
    std::uint16_t vendor;
    std::uint16_t product;
    std::vector<std::uint8_t> descriptor;
    std::optional<int> claimedDescriptorSize; // a descriptor that lies about its size
};

const std::vector<std::uint8_t> kPointingDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09,
    0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38,
    0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0};
const std::vector<std::uint8_t> kInputDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85,
                                                    0x06, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
                                                    0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0xC0};
const std::vector<std::uint8_t> kFeatureDescriptor = {
    0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x07, 0x15, 0x00, 0x26,
    0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0xB1, 0x02, 0xC0};
const std::vector<std::uint8_t> kKeyboardDescriptor = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25,
    0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0};

// One open file of a node.
struct OpenFile {
    Inode inode = kRoot;
    int flags = 0;
    HidHandle readHandle = 0;  // the simulated mouse's, for the input node opened for reading
    HidHandle writeHandle = 0; // the simulated mouse's, for the feature node
    std::string logSnapshot;   // the log file's text as it was when opened
    fuse_pollhandle* poll = nullptr;
};

struct WaitingRead {
    fuse_req_t request;
    std::uint64_t file;
    std::size_t size;
};

class TestMouse
{
public:
    TestMouse()
        : m_mouse(mouseOptions()),
          m_files{
              {"pointing", kPointing, true, 0x18F8, 0x0F99, kPointingDescriptor, {}},
              {"input", kInput, true, 0x18F8, 0x0F99, kInputDescriptor, {}},
              {"feature", kFeature, true, 0x18F8, 0x0F99, kFeatureDescriptor, {}},
              {"keyboard", kKeyboard, false, 0x1234, 0x5678, kKeyboardDescriptor, {}},
          }
    {
    }

    static SimulatedMouseOptions mouseOptions()
    {
        SimulatedMouseOptions options;
        options.path = kMousePath;
        return options;
    }

    HidrawFile* hidraw(fuse_ino_t inode)
    {
        for (HidrawFile& file : m_files) {
            if (file.inode == inode)
                return &file;
        }
        return nullptr;
    }
    HidrawFile* hidraw(const std::string& name)
    {
        for (HidrawFile& file : m_files) {
            if (name == file.name)
                return &file;
        }
        return nullptr;
    }
    bool gone(const HidrawFile& file) const { return file.mouse && !m_mouse.plugged(); }

    std::optional<fuse_ino_t> lookup(const std::string& name)
    {
        if (const HidrawFile* file = hidraw(name))
            return file->inode;
        if (name == "control")
            return kControl;
        if (name == "log")
            return kLog;
        return std::nullopt;
    }

    struct stat attributes(fuse_ino_t inode) const
    {
        struct stat st {
        };
        st.st_ino = inode;
        if (inode == kRoot) {
            st.st_mode = S_IFDIR | 0755;
            st.st_nlink = 2;
        } else {
            st.st_mode = S_IFREG | 0666;
            st.st_nlink = 1;
        }
        return st;
    }

    int open(fuse_ino_t inode, fuse_file_info& info)
    {
        OpenFile file;
        file.inode = static_cast<Inode>(inode);
        file.flags = info.flags;
        if (HidrawFile* node = hidraw(inode)) {
            if (gone(*node))
                return ENODEV;
            const int access = info.flags & O_ACCMODE;
            std::string mode = access == O_RDONLY   ? "rdonly"
                               : access == O_WRONLY ? "wronly"
                                                    : "rdwr";
            if (info.flags & O_NONBLOCK)
                mode += "+nonblock";
            m_log.push_back(std::string("open ") + node->name + " " + mode);
            if (inode == kInput && access != O_WRONLY)
                file.readHandle = m_mouse.openReadOnly(kMousePath);
            // hidraw takes feature reports on a node opened in any mode.
            if (inode == kFeature)
                file.writeHandle = m_mouse.openWriteOnly(kMousePath);
        } else if (inode == kLog) {
            file.logSnapshot = logText();
        } else if (inode != kControl) {
            return EISDIR;
        }
        info.direct_io = 1;
        info.nonseekable = 1;
        info.fh = m_nextFile++;
        m_open.emplace(info.fh, file);
        return 0;
    }

    void release(std::uint64_t handle)
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end())
            return;
        if (it->second.poll)
            fuse_pollhandle_destroy(it->second.poll);
        m_open.erase(it);
    }

    // Answers a read at once, or keeps it waiting for a report (request left unanswered).
    void read(fuse_req_t request, std::uint64_t handle, std::size_t size, off_t offset)
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end()) {
            fuse_reply_err(request, EBADF);
            return;
        }
        OpenFile& file = it->second;
        if (file.inode == kLog) {
            const std::string& text = file.logSnapshot;
            const auto start = std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
            fuse_reply_buf(request, text.data() + start, std::min(size, text.size() - start));
            return;
        }
        if (file.inode == kControl) {
            fuse_reply_buf(request, nullptr, 0);
            return;
        }
        if (!tryRead(request, file, size)) {
            if (file.flags & O_NONBLOCK) {
                fuse_reply_err(request, EAGAIN);
                return;
            }
            m_waiting.push_back({request, handle, size});
            fuse_req_interrupt_func(request, &TestMouse::interrupted, this);
        }
    }

    void write(fuse_req_t request, std::uint64_t handle, const char* data, std::size_t size)
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end()) {
            fuse_reply_err(request, EBADF);
            return;
        }
        if (it->second.inode == kControl) {
            std::istringstream lines(std::string(data, size));
            for (std::string line; std::getline(lines, line);) {
                if (!command(line)) {
                    fuse_reply_err(request, EINVAL);
                    return;
                }
            }
            fuse_reply_write(request, size);
            wakeReaders();
            return;
        }
        HidrawFile* node = hidraw(it->second.inode);
        if (!node) {
            fuse_reply_err(request, EBADF);
            return;
        }
        if (gone(*node)) {
            fuse_reply_err(request, ENODEV);
            return;
        }
        m_log.push_back(std::string("write ") + node->name + hex(data, size));
        fuse_reply_write(request, size);
    }

    void ioctl(fuse_req_t request, std::uint64_t handle, unsigned int command, const void* in,
               std::size_t inSize)
    {
        const auto it = m_open.find(handle);
        HidrawFile* node = it == m_open.end() ? nullptr : hidraw(it->second.inode);
        if (!node) {
            fuse_reply_err(request, ENOTTY);
            return;
        }
        if (_IOC_TYPE(command) == 'H' && _IOC_NR(command) == _IOC_NR(HIDIOCSFEATURE(0)) &&
            _IOC_DIR(command) == (_IOC_READ | _IOC_WRITE)) {
            feature(request, *node, it->second, static_cast<const std::uint8_t*>(in), inSize);
            return;
        }
        if (gone(*node)) {
            fuse_reply_err(request, ENODEV);
            return;
        }
        switch (command) {
        case HIDIOCGRAWINFO: {
            const hidraw_devinfo info{3, static_cast<__s16>(node->vendor),
                                      static_cast<__s16>(node->product)};
            fuse_reply_ioctl(request, 0, &info, sizeof info);
            return;
        }
        case HIDIOCGRDESCSIZE: {
            const int size =
                node->claimedDescriptorSize.value_or(static_cast<int>(node->descriptor.size()));
            fuse_reply_ioctl(request, 0, &size, sizeof size);
            return;
        }
        case HIDIOCGRDESC: {
            // Only the bytes the node has; a claimed size beyond them leaves the caller's rest.
            hidraw_report_descriptor descriptor{};
            const std::size_t size =
                std::min<std::size_t>(node->descriptor.size(), HID_MAX_DESCRIPTOR_SIZE);
            descriptor.size = static_cast<__u32>(size);
            std::copy_n(node->descriptor.begin(), size, descriptor.value);
            fuse_reply_ioctl(request, 0, &descriptor,
                             offsetof(hidraw_report_descriptor, value) + size);
            return;
        }
        default:
            fuse_reply_err(request, ENOTTY);
        }
    }

    void poll(fuse_req_t request, std::uint64_t handle, fuse_pollhandle* pollHandle)
    {
        const auto it = m_open.find(handle);
        if (it == m_open.end()) {
            if (pollHandle)
                fuse_pollhandle_destroy(pollHandle);
            fuse_reply_err(request, EBADF);
            return;
        }
        OpenFile& file = it->second;
        if (pollHandle) {
            if (file.poll)
                fuse_pollhandle_destroy(file.poll);
            file.poll = pollHandle;
        }
        fuse_reply_poll(request, readiness(file));
    }

    void interrupt(fuse_req_t request)
    {
        const auto it =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [&](const WaitingRead& read) { return read.request == request; });
        if (it == m_waiting.end())
            return;
        m_waiting.erase(it);
        fuse_reply_err(request, EINTR);
    }

    // At the end: no reader may be left waiting on a node that nobody will serve.
    void shutDown()
    {
        m_mouse.unplug();
        for (const WaitingRead& read : m_waiting)
            fuse_reply_err(read.request, EIO);
        m_waiting.clear();
        for (auto& [handle, file] : m_open) {
            if (file.poll)
                fuse_pollhandle_destroy(file.poll);
            file.poll = nullptr;
        }
    }

private:
    static constexpr const char* kMousePath = "test-mouse";

    static void interrupted(fuse_req_t request, void* self)
    {
        static_cast<TestMouse*>(self)->interrupt(request);
    }

    static std::string hex(const void* data, std::size_t size)
    {
        std::string text;
        char byte[4];
        for (std::size_t i = 0; i < size; ++i) {
            std::snprintf(byte, sizeof byte, " %02x", static_cast<const std::uint8_t*>(data)[i]);
            text += byte;
        }
        return text;
    }

    // True when the read was answered (a report, or a failure).
    bool tryRead(fuse_req_t request, OpenFile& file, std::size_t size)
    {
        HidrawFile* node = hidraw(file.inode);
        if (!node) {
            fuse_reply_err(request, EBADF);
            return true;
        }
        if (file.inode == kInput) {
            std::vector<std::uint8_t> buffer(size);
            std::size_t count = 0;
            switch (m_mouse.readInputReportNow(file.readHandle, buffer, count)) {
            case SimulatedMouse::ReadNow::Report:
                fuse_reply_buf(request, reinterpret_cast<const char*>(buffer.data()), count);
                return true;
            case SimulatedMouse::ReadNow::NothingWaiting:
                return false;
            case SimulatedMouse::ReadNow::Failed:
                fuse_reply_err(request, file.readHandle > 0 ? EIO : EBADF);
                return true;
            }
        }
        if (gone(*node)) {
            fuse_reply_err(request, EIO);
            return true;
        }
        return false; // the other nodes never report anything
    }

    unsigned readiness(const OpenFile& file)
    {
        unsigned events = POLLOUT | POLLWRNORM;
        const HidrawFile* node = hidraw(file.inode);
        if (!node)
            return POLLIN | POLLOUT;
        if (file.inode == kInput && m_mouse.pendingInputReports() > 0)
            events |= POLLIN | POLLRDNORM;
        if (gone(*node))
            events |= POLLERR | POLLHUP;
        return events;
    }

    void feature(fuse_req_t request, HidrawFile& node, const OpenFile& file,
                 const std::uint8_t* bytes, std::size_t size)
    {
        std::string line = std::string("feature ") + node.name + hex(bytes, size) + " -> ";
        int error = 0;
        if (gone(node)) {
            error = ENODEV;
        } else if (size < 2) {
            error = EINVAL; // as hidraw refuses a report without data
        } else if (!file.writeHandle ||
                   !m_mouse.sendFeatureReport(file.writeHandle, std::span(bytes, size))) {
            error = EPIPE; // the device stalls a report it does not take
        }
        line += error == 0        ? "ok"
                : error == ENODEV ? "ENODEV"
                : error == EINVAL ? "EINVAL"
                                  : "EPIPE";
        m_log.push_back(line);
        if (error)
            fuse_reply_err(request, error);
        else
            fuse_reply_ioctl(request, static_cast<int>(size), nullptr, 0);
        if (m_unplugAfter > 0 && --m_unplugAfter == 0) {
            m_mouse.unplug();
            wakeReaders();
        }
    }

    bool command(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            return true;
        if (verb == "click" || verb == "press") {
            int button = 0;
            if (!(words >> button))
                return false;
            verb == "click" ? m_mouse.clickButton(button) : m_mouse.pressButton(button);
        } else if (verb == "input") {
            std::vector<std::uint8_t> report;
            for (unsigned value = 0; words >> std::hex >> value;)
                report.push_back(static_cast<std::uint8_t>(value));
            m_mouse.sendRawInputReport(std::move(report));
        } else if (verb == "unplug") {
            m_mouse.unplug();
        } else if (verb == "replug") {
            m_mouse.replug();
        } else if (verb == "unplug-after") {
            if (!(words >> m_unplugAfter))
                return false;
        } else if (verb == "descriptor-size") {
            std::string name;
            int size = 0;
            HidrawFile* node = (words >> name >> size) ? hidraw(name) : nullptr;
            if (!node)
                return false;
            node->claimedDescriptorSize = size;
        } else if (verb == "clear") {
            m_log.clear();
        } else {
            return false;
        }
        return true;
    }

    // After the mouse changed: waiting reads that can now be answered are, and pollers learn.
    void wakeReaders()
    {
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            const auto file = m_open.find(it->file);
            if (file == m_open.end() || tryRead(it->request, file->second, it->size))
                it = m_waiting.erase(it);
            else
                ++it;
        }
        for (auto& [handle, file] : m_open) {
            if (file.poll)
                fuse_lowlevel_notify_poll(file.poll);
        }
    }

    std::string logText() const
    {
        std::string text;
        for (const std::string& line : m_log)
            text += line + "\n";
        text += "waiting " + std::to_string(m_waiting.size()) + "\n";
        const SimulatedMouseState state = m_mouse.state();
        text += "state buttons=";
        for (std::size_t button = 1; button < state.buttonCodes.size(); ++button)
            text += std::to_string(state.buttonCodes[button]) +
                    (button + 1 < state.buttonCodes.size() ? "," : "");
        text += " wheel=" + std::to_string(state.wheel) +
                " level=" + std::to_string(state.dpiLevel) +
                " step=" + std::to_string(state.dpiStep) + " led=" + std::to_string(state.ledMode) +
                " released=" + std::to_string(state.released ? 1 : 0) + "\n";
        return text;
    }

    SimulatedMouse m_mouse;
    std::vector<HidrawFile> m_files;
    std::map<std::uint64_t, OpenFile> m_open;
    std::uint64_t m_nextFile = 1;
    std::deque<WaitingRead> m_waiting;
    std::vector<std::string> m_log;
    int m_unplugAfter = 0;
};

TestMouse* mouseOf(fuse_req_t request)
{
    return static_cast<TestMouse*>(fuse_req_userdata(request));
}

void onLookup(fuse_req_t request, fuse_ino_t parent, const char* name)
{
    const auto inode = parent == kRoot ? mouseOf(request)->lookup(name) : std::nullopt;
    if (!inode) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    fuse_entry_param entry{};
    entry.ino = *inode;
    entry.attr = mouseOf(request)->attributes(*inode);
    fuse_reply_entry(request, &entry);
}

void onGetattr(fuse_req_t request, fuse_ino_t inode, fuse_file_info*)
{
    const struct stat st = mouseOf(request)->attributes(inode);
    fuse_reply_attr(request, &st, 0);
}

void onOpen(fuse_req_t request, fuse_ino_t inode, fuse_file_info* info)
{
    if (const int error = mouseOf(request)->open(inode, *info))
        fuse_reply_err(request, error);
    else
        fuse_reply_open(request, info);
}

void onRelease(fuse_req_t request, fuse_ino_t, fuse_file_info* info)
{
    mouseOf(request)->release(info->fh);
    fuse_reply_err(request, 0);
}

void onRead(fuse_req_t request, fuse_ino_t, size_t size, off_t offset, fuse_file_info* info)
{
    mouseOf(request)->read(request, info->fh, size, offset);
}

void onWrite(fuse_req_t request, fuse_ino_t, const char* data, size_t size, off_t,
             fuse_file_info* info)
{
    mouseOf(request)->write(request, info->fh, data, size);
}

void onIoctl(fuse_req_t request, fuse_ino_t, unsigned int command, void*, fuse_file_info* info,
             unsigned flags, const void* in, size_t inSize, size_t)
{
    if (flags & FUSE_IOCTL_COMPAT) {
        fuse_reply_err(request, ENOSYS);
        return;
    }
    mouseOf(request)->ioctl(request, info->fh, command, in, inSize);
}

void onPoll(fuse_req_t request, fuse_ino_t, fuse_file_info* info, fuse_pollhandle* pollHandle)
{
    mouseOf(request)->poll(request, info->fh, pollHandle);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT\n", argv[0]);
        return 2;
    }
    // Ends with the test that started it, so that no mount outlives its readers' process.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    fuse_lowlevel_ops operations{};
    operations.lookup = onLookup;
    operations.getattr = onGetattr;
    operations.open = onOpen;
    operations.release = onRelease;
    operations.read = onRead;
    operations.write = onWrite;
    operations.ioctl = onIoctl;
    operations.poll = onPoll;

    char* arguments[] = {argv[0]};
    fuse_args args = FUSE_ARGS_INIT(1, arguments);
    TestMouse mouse;
    fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, &mouse);
    if (!session)
        return 1;
    if (fuse_set_signal_handlers(session) != 0 || fuse_session_mount(session, argv[1]) != 0) {
        fuse_session_destroy(session);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = fuse_session_loop(session);
    mouse.shutDown();
    fuse_session_unmount(session);
    fuse_remove_signal_handlers(session);
    fuse_session_destroy(session);
    return result < 0 ? 1 : 0;
}
