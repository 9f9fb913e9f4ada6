#pragma once

// Running virevurctl's verbs in the test process with services of the test's choosing.

#include "platform/fake/SimulatedMouse.h"
#include "tests/TempDir.h"
#include "tools/virevurctl/Verbs.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace virevur::test
{

// The verbs open the HID service themselves and drop it when done; this one forwards to a mouse
// that the test keeps, so that it can look at what the mouse was told.
class SharedMouseHid final : public HidBackend
{
public:
    explicit SharedMouseHid(SimulatedMouse& mouse) : m_mouse(mouse) {}
    std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override
    {
        return m_mouse.listInterfaces();
    }
    HidHandle openReadOnly(const std::string& path) override { return m_mouse.openReadOnly(path); }
    HidHandle openWriteOnly(const std::string& path) override
    {
        return m_mouse.openWriteOnly(path);
    }
    bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override
    {
        return m_mouse.sendFeatureReport(handle, report);
    }
    std::optional<std::size_t> readInputReport(HidHandle handle,
                                               std::span<std::uint8_t> buffer) override
    {
        return m_mouse.readInputReport(handle, buffer);
    }
    void setEventHandler(std::function<void(const HidEvent&)> handler) override
    {
        m_mouse.setEventHandler(std::move(handler));
    }

private:
    SimulatedMouse& m_mouse;
};

// Services for verbs run by a test: the program's paths inside the test's folder (config.ini,
// Macro.dat and skins there), and the given mouse.
inline ctl::Services servicesIn(const std::filesystem::path& dir, SimulatedMouse& mouse)
{
    ctl::Services services = ctl::defaultServices();
    services.programPaths = [dir] { return ProgramPaths::fromAppDir(dir); };
    services.openHid = [&mouse] { return std::make_unique<SharedMouseHid>(mouse); };
    return services;
}

// The arguments with every one equal to placeholder replaced by value (a file of the test's).
inline std::vector<std::string> replaced(std::vector<std::string> arguments,
                                         const std::string& placeholder, const std::string& value)
{
    for (std::string& argument : arguments) {
        if (argument == placeholder)
            argument = value;
    }
    return arguments;
}

struct VerbRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline VerbRun runVerb(const std::vector<std::string>& arguments, const ctl::Services& services)
{
    std::ostringstream out, err;
    VerbRun run;
    run.status = ctl::dispatch(arguments, out, err, services);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace virevur::test
