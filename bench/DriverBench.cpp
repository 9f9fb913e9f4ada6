// Driver timing: how soon a button report becomes synthetic input, and how closely a long macro
// keeps its schedule. Both run real threads on the real steady clock; only the mouse and the
// input sink are fakes.
#include "driver/DriverThread.h"
#include "driver/MacroPlayer.h"
#include "macros/MacroTable.h"
#include "platform/ThreadPriority.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "tests/driver/DriverTestDoubles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <thread>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;
using Clock_ = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// From the moment a report is handed to the blocked read to the first synthetic event (mute: two
// key events, no pause).
void BM_ReportToFirstInput(benchmark::State& state)
{
    testing::ScriptedHid hid;
    DeviceLink link;
    link.readHandle = 1;
    link.inputReportLength = 9;
    RuntimeFlags flags;
    SettingsModel model;
    model.workingSettings.K4 = 26;
    testing::RecordingDriverServices services(model);
    MacroTable macros;
    RecordingInputSynth input;
    RecordingShell shell;
    RecordingWindowPort window;
    SteadyClock clock;
    DriverThread driver(hid, link, flags, model, services, macros, input, shell, window, clock);
    driver.start(DriverThread::Priority::Highest);

    std::vector<double> micros;
    for (auto _ : state) {
        hid.waitUntilDrained(1s);
        input.clear();
        const auto sent = Clock_::now();
        hid.push({6, 0xF8});
        input.waitForEvents(1, 1s);
        const auto latency = input.events().front().at - sent;
        state.SetIterationTime(std::chrono::duration<double>(latency).count());
        micros.push_back(std::chrono::duration<double, std::micro>(latency).count());
    }
    driver.requestStop();
    hid.unplug();
    driver.join();
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
}
BENCHMARK(BM_ReportToFirstInput)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A 200-event macro with delays of 5 to 50 ms: each event's lateness against the schedule
// (first event + the sum of the delays before it), and the drift at the end.
void BM_MacroSchedule(benchmark::State& state)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delays(5, 50);
    MacroRecord record;
    record.eventCount = 200;
    for (std::size_t k = 0; k < 200; ++k)
        record.setEvent(k, {static_cast<std::uint8_t>(0x41 + k % 26),
                            static_cast<std::uint8_t>(k % 2 ? 2 : 1),
                            static_cast<std::uint16_t>(delays(random))});
    for (auto _ : state) {
        RecordingInputSynth input;
        SteadyClock clock;
        MacroPlayer player(input, clock);
        // On a thread set up as the driver thread is in the program.
        Clock_::time_point start, end;
        std::thread([&] {
            raiseCurrentThreadPriority();
            start = Clock_::now();
            player.play(record);
            end = Clock_::now();
        }).join();
        const auto events = input.events();
        std::vector<double> lateMs;
        auto scheduled = events.front().at;
        for (std::size_t k = 0; k < events.size(); ++k) {
            lateMs.push_back(
                std::chrono::duration<double, std::milli>(events[k].at - scheduled).count());
            scheduled += std::chrono::milliseconds(record.delay(k));
        }
        const double within1 =
            static_cast<double>(
                std::count_if(lateMs.begin(), lateMs.end(), [](double ms) { return ms <= 1.0; })) /
            static_cast<double>(lateMs.size());
        state.counters["events_over_2ms"] = static_cast<double>(
            std::count_if(lateMs.begin(), lateMs.end(), [](double ms) { return ms > 2.0; }));
        state.counters["within_1ms_pct"] = 100.0 * within1;
        state.counters["p99_late_ms"] = percentile(lateMs, 0.99);
        state.counters["max_late_ms"] = percentile(lateMs, 1.0);
        state.counters["last_event_late_ms"] = lateMs.back();
        std::chrono::milliseconds total{0};
        for (std::size_t k = 0; k < 200; ++k)
            total += std::chrono::milliseconds(record.delay(k));
        state.counters["end_drift_ms"] =
            std::chrono::duration<double, std::milli>((end - start) - total).count();
    }
}
BENCHMARK(BM_MacroSchedule)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace virevur

BENCHMARK_MAIN();
