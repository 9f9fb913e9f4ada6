// loadProfile and saveProfile on a store of ten profile sections, the size of an installed
// config.ini. Target: well under 1 ms each (a DPI button press saves from the driver thread).
#include "platform/IniFile.h"
#include "profiles/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

using namespace virevur;

class StoreFile
{
public:
    StoreFile()
    {
        std::random_device random;
        m_dir =
            std::filesystem::temp_directory_path() / ("virevur-bench-" + std::to_string(random()));
        std::filesystem::create_directories(m_dir);
        std::ofstream out(path(), std::ios::binary);
        out << "[Init]\r\nCurConfig=1\r\n";
        const auto section = [&](const std::string& name) {
            out << "[" << name << "]\r\nK1=1\r\nK2=3\r\nK3=2\r\nK4=17\r\nK5=18\r\nK6=5\r\nK7=4\r\n"
                << "DPI_LEVEL=0\r\nWHEEL_STATUS=0\r\nDPI_SET1=1\r\nDPI_SET_EN1=1\r\nDPI_SET2=2\r\n"
                << "DPI_SET_EN2=1\r\nDPI_SET3=4\r\nDPI_SET_EN3=1\r\nDPI_SET4=0\r\nDPI_SET_EN4=1\r\n"
                << "LED_STATUS=0\r\n";
        };
        for (int n = 1; n <= 6; ++n)
            section("Config" + std::to_string(n));
        for (int n = 2; n <= 5; ++n)
            section("CfgReset" + std::to_string(n));
    }
    ~StoreFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::filesystem::path path() const { return m_dir / "config.ini"; }

private:
    std::filesystem::path m_dir;
};

void BM_LoadProfile(benchmark::State& state)
{
    StoreFile file;
    SettingsModel model;
    ProfileStore store(model, file.path());
    for (auto _ : state) {
        store.loadProfile(5);
        benchmark::DoNotOptimize(model.workingSettings);
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

// Includes the flush to disk that makes the save crash-safe.
void BM_SaveProfile(benchmark::State& state)
{
    StoreFile file;
    SettingsModel model;
    ProfileStore store(model, file.path());
    model.setFactoryProfile();
    int level = 0;
    for (auto _ : state) {
        model.workingSettings.DPI_LEVEL = level++ % 4;
        store.saveProfile(5);
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

void BM_SaveDpiLevel(benchmark::State& state)
{
    StoreFile file;
    SettingsModel model;
    ProfileStore store(model, file.path());
    model.setFactoryProfile();
    for (auto _ : state)
        store.saveDpiLevel(1);
}
BENCHMARK(BM_SaveDpiLevel)->Unit(benchmark::kMicrosecond);

// A skin-sized file of Chinese labels in GB18030: the path through iconv.
void BM_ParseGb18030(benchmark::State& state)
{
    std::string bytes = "[FUN_STRING]\r\n";
    for (int i = 0; i < 300; ++i)
        bytes += std::to_string(i) + "=\xD6\xD0\xCE\xC4\xC5\xE4\xD6\xC3,10,20,30,40\r\n";
    for (auto _ : state) {
        IniDocument document = IniDocument::parse(bytes);
        benchmark::DoNotOptimize(document.read("FUN_STRING", "299", 256));
    }
}
BENCHMARK(BM_ParseGb18030)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
