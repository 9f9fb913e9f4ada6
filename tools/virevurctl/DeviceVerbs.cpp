#include "tools/virevurctl/Verbs.h"

#include "platform/Unicode.h"

#include "tools/virevurctl/Arguments.h"
#include "tools/virevurctl/DeviceAccess.h"

#include "device/DeviceLink.h"
#include "device/FunctionCodes.h"
#include "device/SettingsUploader.h"
#include "platform/fake/SimulatedMouse.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <system_error>

namespace virevur::ctl
{
namespace
{

// Message boxes become lines on the error stream; the first note queued, if any, replaces the
// text (the refusal names its slot there).
class StreamWindow : public WindowPort
{
public:
    explicit StreamWindow(std::ostream& err) : m_err(err) {}
    void showMessage(std::string_view text) override
    {
        if (!notes.empty()) {
            m_err << notes.front() << '\n';
            notes.pop_front();
        } else {
            m_err << text << '\n';
        }
    }
    void requestRepaint() override {}
    std::deque<std::string> notes;

private:
    std::ostream& m_err;
};

// Loads the current profile the way start-up does.
void loadCurrentProfile(ProfileStore& store)
{
    SettingsModel& model = store.model();
    std::lock_guard lock(model.settingsLock);
    model.currentProfile = store.readCurrentProfileNumber();
    store.loadProfile(model.currentProfile);
}

std::deque<std::string> refusalNotes(SettingsModel& model)
{
    std::deque<std::string> notes;
    const ProfileSettings settings = model.snapshot();
    for (int slot = 1; slot <= kButtonCount; ++slot) {
        if (settings.button(slot) == kRefusedCode)
            notes.push_back("refused K" + std::to_string(slot) + ": code " +
                            std::to_string(kRefusedCode));
    }
    return notes;
}

class TempDir
{
public:
    TempDir()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            return;
#ifdef _WIN32
        // No mkdtemp: a name of this process that nobody else made (creation fails on any
        // existing folder); the folder inherits the user's private temporary folder's rights.
        std::random_device random;
        for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("virevurctl-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error))
                m_path = candidate;
        }
#else
        std::string pattern = base / "virevurctl-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
#endif
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const
    {
        return m_path;
    }

private:
    std::filesystem::path m_path;
};

} // namespace

int runReports(const std::vector<std::string>& arguments, const Context& context)
{
    std::ostream& out = context.out;
    std::ostream& err = context.err;
    if (arguments.size() != 1)
        return usageError(context, "reports");
    const std::filesystem::path configIni = pathFromUtf8(arguments[0]);
    // A missing file is an empty store, as for the program; one that exists but cannot be read
    // would silently give zeros, so it is refused.
    if (const auto reason = unreadableFile(configIni, true))
        return failure(context, *reason);
    // The upload writes the store; it writes this private copy instead.
    TempDir temp;
    std::error_code error;
    const auto copy = temp.path() / "config.ini";
    if (temp.path().empty() || (std::filesystem::exists(configIni, error) &&
                                !std::filesystem::copy_file(configIni, copy, error))) {
        err << "virevurctl: cannot make a working copy of " << utf8FromPath(configIni) << '\n';
        return kExitFailure;
    }

    SettingsModel model;
    ProfileStore store(model, copy);
    SimulatedMouse mouse;
    DeviceLink link;
    findMouse(mouse, link);
    uploadCurrentProfile(store, link, mouse, err);

    for (const auto& report : mouse.featureReports()) {
        char line[16];
        std::snprintf(line, sizeof line, "%02x %02x %02x %02x", report.at(0), report.at(1),
                      report.at(2), report.at(3));
        out << line << '\n';
    }
    return out ? kExitSuccess : kExitFailure;
}

MouseState findMouse(HidBackend& hid, DeviceLink& link)
{
    link.connected = discoverDevice(hid, link);
    if (!link.connected || link.writeHandle == 0)
        return MouseState::Absent;
    if (link.writeHandle == kInvalidHidHandle)
        return MouseState::Unwritable;
    return MouseState::Ready;
}

std::string mouseStateReason(MouseState state, const DeviceLink& link)
{
    switch (state) {
    case MouseState::Absent:
        return "no Virevur mouse found (USB 18f8:0f99 with its configuration interface)";
    case MouseState::Unwritable:
#ifdef _WIN32
        return "the mouse at " + link.devicePath +
               " cannot be opened for writing; another program may hold it";
#else
        return "the mouse at " + link.devicePath +
               " cannot be opened for writing; install resources/70-virevur.rules (see README) "
               "or run with access to the hidraw node";
#endif
    case MouseState::Ready:
        break;
    }
    return {};
}

void uploadCurrentProfile(ProfileStore& store, DeviceLink& link, HidBackend& hid, std::ostream& err)
{
    loadCurrentProfile(store);
    RuntimeFlags flags;
    StreamWindow window(err);
    window.notes = refusalNotes(store.model());
    SettingsUploader uploader(store, link, hid, flags, window);
    uploader.uploadSettings();
}

int runApply(const std::vector<std::string>& arguments, const Context& context)
{
    if (arguments.size() != 1)
        return usageError(context, "apply");
    const std::filesystem::path configIni = pathFromUtf8(arguments[0]);
    // Unlike the program, a missing file is refused here: a mistyped name must not send an
    // empty profile to the mouse.
    if (const auto reason = unreadableFile(configIni, false))
        return failure(context, *reason);
    if (!context.services.openHid)
        return failure(context, "this build of the tool cannot reach the mouse");
    const std::unique_ptr<HidBackend> hid = context.services.openHid();
    DeviceLink link;
    const MouseState state = findMouse(*hid, link);
    if (state != MouseState::Ready)
        return failure(context, mouseStateReason(state, link));

    SettingsModel model;
    ProfileStore store(model, configIni);
    uploadCurrentProfile(store, link, *hid, context.err);
    context.out << "applied profile " << model.currentProfile << " to " << link.devicePath << '\n';
    return kExitSuccess;
}

} // namespace virevur::ctl
