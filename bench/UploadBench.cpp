// A whole settings upload to the simulated mouse (nine reports plus the three writes of the
// profile store), and the DPI report the driver thread sends on its own.
#include "device/DeviceLink.h"
#include "device/SettingsUploader.h"
#include "platform/HidDescriptor.h"
#include "platform/fake/SimulatedMouse.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace virevur
{
namespace
{

class NullWindow : public WindowPort
{
public:
    void showMessage(std::string_view) override {}
    void requestRepaint() override {}
};

struct Rig {
    std::filesystem::path dir;
    SettingsModel model;
    ProfileStore store;
    SimulatedMouse mouse;
    DeviceLink link;
    RuntimeFlags flags;
    NullWindow window;
    SettingsUploader uploader;

    Rig()
        : dir(makeDir()), store(model, dir / "config.ini"),
          uploader(store, link, mouse, flags, window)
    {
        model.setFactoryProfile();
        model.currentProfile = 1;
        discoverDevice(mouse, link);
    }
    ~Rig() { std::filesystem::remove_all(dir); }

    static std::filesystem::path makeDir()
    {
        std::string pattern = std::filesystem::temp_directory_path() / "virevur-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }
};

void BM_WholeUpload(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.uploader.uploadSettings();
        state.PauseTiming();
        rig.mouse.clearRecords();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeUpload)->Unit(benchmark::kMicrosecond);

void BM_DpiReport(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.uploader.sendDpiLedReport();
        if (rig.mouse.sendAttemptCount() > 100000) {
            state.PauseTiming();
            rig.mouse.clearRecords();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DpiReport);

void BM_Discovery(benchmark::State& state)
{
    SimulatedMouseOptions options;
    options.before.assign(40, std::nullopt);
    SimulatedMouse mouse(options);
    for (auto _ : state) {
        DeviceLink link;
        benchmark::DoNotOptimize(discoverDevice(mouse, link));
        state.PauseTiming();
        mouse.clearRecords();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Discovery);

void BM_ParseVendorDescriptor(benchmark::State& state)
{
    constexpr std::uint8_t descriptor[] = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x06, 0x75, 0x08, 0x95, 0x08, 0x81,
        0x02, 0xC0, 0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x07, 0xB1, 0x02, 0xC0};
    for (auto _ : state)
        benchmark::DoNotOptimize(parseHidDescriptor(descriptor));
}
BENCHMARK(BM_ParseVendorDescriptor);

} // namespace
} // namespace virevur

BENCHMARK_MAIN();
