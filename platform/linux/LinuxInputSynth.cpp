#include "platform/linux/LinuxInputSynth.h"

#include "platform/NullInputSynth.h"
#include "platform/linux/LibevdevUinputDevice.h"
#include "platform/linux/UinputInputSynth.h"
#include "platform/linux/X11InputSynth.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace virevur
{

bool uinputWritable(const std::filesystem::path& devDir)
{
    const int fd = ::open((devDir / "uinput").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool displayReachable(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

InputAdapterChoice probeInputAdapter(const std::optional<ForcedInputAdapter>& forced,
                                     const std::filesystem::path& devDir, const char* displayName)
{
    // Only what the choice needs is probed: a forced choice probes its own adapter.
    const bool wantsUinput = !forced || forced->adapter == InputAdapter::uinput;
    const bool uinput = wantsUinput && uinputWritable(devDir);
    const bool wantsDisplay = forced ? forced->adapter == InputAdapter::xtest : !uinput;
    const bool display = wantsDisplay && displayReachable(displayName);
    return chooseInputAdapter(uinput, display, forced);
}

OpenedInputSynth openInputSynth(const std::optional<ForcedInputAdapter>& forced,
                                const std::filesystem::path& devDir, const char* displayName)
{
    OpenedInputSynth opened{nullptr, probeInputAdapter(forced, devDir, displayName), {}};
    InputAdapterChoice& choice = opened.choice;
    if (choice.adapter == InputAdapter::uinput) {
        const std::vector<std::uint16_t> codes = UinputInputSynth::deviceKeyCodes();
        if (auto device = LibevdevUinputDevice::create(
                devDir / "uinput", UinputInputSynth::kDeviceName, codes, opened.fallback)) {
            opened.adapter = std::make_unique<UinputInputSynth>(std::move(device));
            return opened;
        }
        choice = {InputAdapter::xtest,
                  "the virtual input device could not be created (" + opened.fallback + ")"};
    }
    if (choice.adapter == InputAdapter::xtest) {
        auto x11 = std::make_unique<X11InputSynth>(displayName);
        if (x11->isOpen()) {
            opened.adapter = std::move(x11);
            return opened;
        }
        choice = {InputAdapter::none,
                  choice.reason + "; XTest cannot be used (no X display, or no XTest extension), "
                                  "so shortcuts, mute and macros send nothing"};
    }
    opened.adapter = std::make_unique<NullInputSynth>();
    return opened;
}

OpenedInputSynth openInputSynthForProgram(const char* programName, int argc,
                                          const char* const* argv, std::ostream& errors,
                                          const std::optional<ForcedInputAdapter>& defaultChoice)
{
    std::string error;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::optional<ForcedInputAdapter> forced =
        forcedInputAdapter(arguments, std::getenv("VIREVUR_INPUT"), error);
    if (!error.empty())
        errors << programName << ": " << error << '\n';
    if (!forced)
        forced = defaultChoice;
    OpenedInputSynth opened = openInputSynth(forced);
    if (!opened.fallback.empty())
        errors << programName << ": cannot create the virtual input device (" << opened.fallback
               << "); falling back to XTest\n";
    if (opened.choice.adapter != InputAdapter::uinput)
        errors << programName << ": synthetic input: " << opened.choice.describe() << '\n';
    return opened;
}

} // namespace virevur
