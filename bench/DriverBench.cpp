// Driver timing: how soon a button report becomes synthetic input, how much of that is the
// driver's own work, and how closely a long macro keeps its schedule and its gaps. All run real
// threads on the program's clock; only the mouse and the input sink are fakes.
//
//   build/bench/virevur_driver_bench
//
// prints, in one run: the report-to-first-input latency across threads (a thread wake-up), the
// driver's own work per report, five plays of a 200-event macro with their figures each (against
// the schedule, between events, and what the machine's own wake-ups allow meanwhile), and one
// play per spin margin of the clock for tuning it.
#include "driver/DriverThread.h"
#include "driver/MacroPlayer.h"
#include "macros/MacroTable.h"
#include "platform/ThreadPriority.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/RecordingWindowPort.h"
#include "platform/linux/LinuxClock.h"
#include "tests/driver/DriverTestDoubles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include <ctime>

namespace virevur
{
namespace
{

using namespace std::chrono_literals;
using Clock_ = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;
using Micros = std::chrono::duration<double, std::micro>;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The driver with a fake mouse and input: K4 mutes (two key events, no pause).
struct DriverRig {
    DriverRig()
    {
        link.readHandle = 1;
        link.inputReportLength = 9;
        model.workingSettings.K4 = 26;
    }
    testing::ScriptedHid hid;
    DeviceLink link;
    RuntimeFlags flags;
    SettingsModel model;
    testing::RecordingDriverServices services{model};
    MacroTable macros;
    RecordingInputSynth input;
    RecordingShell shell;
    RecordingWindowPort window;
    LinuxClock clock;
    DriverThread driver{hid, link, flags, model, services, macros, input, shell, window, clock};
};

// From the moment a report is handed to the blocked read to the first synthetic event: mostly
// the operating system's thread wake-up.
void BM_ReportToFirstInput(benchmark::State& state)
{
    DriverRig rig;
    rig.driver.start(DriverThread::Priority::Highest);
    std::vector<double> micros;
    for (auto _ : state) {
        rig.hid.waitUntilDrained(1s);
        rig.input.clear();
        const auto sent = Clock_::now();
        rig.hid.push({6, 0xF8});
        rig.input.waitForEvents(1, 1s);
        const auto latency = rig.input.events().front().at - sent;
        state.SetIterationTime(std::chrono::duration<double>(latency).count());
        micros.push_back(Micros(latency).count());
    }
    rig.driver.requestStop();
    rig.hid.unplug();
    rig.driver.join();
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
}
BENCHMARK(BM_ReportToFirstInput)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The driver's own work: from a report in hand to the first synthetic call, on one thread
// raised as the driver thread is (the part of the latency the program controls).
void BM_DriverWorkPerReport(benchmark::State& state)
{
    DriverRig rig;
    const std::vector<std::uint8_t> report{6, 0xF8};
    std::vector<double> micros;
    std::thread([&] {
        raiseCurrentThreadPriority();
        for (auto _ : state) {
            rig.input.clear();
            const auto start = Clock_::now();
            rig.driver.handleReport(report);
            const auto work = rig.input.events().front().at - start;
            state.SetIterationTime(std::chrono::duration<double>(work).count());
            micros.push_back(Micros(work).count());
        }
    }).join();
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["max_us"] = percentile(micros, 1.0);
}
BENCHMARK(BM_DriverWorkPerReport)
    ->UseManualTime()
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

// 200 events, delays of 5 to 50 ms, always the same.
MacroRecord benchMacro()
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delays(5, 50);
    MacroRecord record;
    record.eventCount = 200;
    for (std::size_t k = 0; k < 200; ++k)
        record.setEvent(k, {static_cast<std::uint8_t>(0x41 + k % 26),
                            static_cast<std::uint8_t>(k % 2 ? 2 : 1),
                            static_cast<std::uint16_t>(delays(random))});
    return record;
}

// What the machine allows: the calling thread, raised as the driver thread is, sleeps to absolute
// deadlines with the macro's delays (5 to 50 ms) and no spin, once per event. How late each
// wake-up came (ms). A late wake-up moves no later deadline, so each stall counts once.
std::vector<double> machineWakeUpLateness(const MacroRecord& record)
{
    std::vector<double> lateMs;
    lateMs.reserve(record.eventCount);
    raiseCurrentThreadPriority();
    LinuxClock plainSleeps{std::chrono::nanoseconds(0)};
    auto deadline = plainSleeps.now();
    for (std::size_t k = 0; k < record.eventCount; ++k) {
        deadline += std::chrono::milliseconds(record.delay(k));
        plainSleeps.sleepUntil(deadline);
        lateMs.push_back(Millis(plainSleeps.now() - deadline).count());
    }
    return lateMs;
}

// One play of the macro on a thread set up as the driver thread is in the program, on the
// program's clock with the given spin margin (µs). Per play: the share of events within 1 ms
// of their schedule (first event + the sum of the delays before it), the latest event, the
// events more than 2 ms late, the drift at the end, the shortest pause against its delay, and
// the playing thread's processor time.
//
// Against the schedule one stall of the machine counts many times over (the player catches up
// by at most 1 ms per event), so the same play is also measured by its gaps: each pause after a
// sent event against its delay, up to the next event or, for the last one, the end of the play
// (gap_*: the share within 1 ms, the pauses more than 2 ms off, the largest error either way).
// Meanwhile, on a thread of its own, the machine is measured under the same load: a thread at the
// driver's level sleeping to as many absolute deadlines of the same delays without spinning
// (machine_*: the share of wake-ups within 1 ms, the latest one). The player's gap share within
// 1 ms should be at least the machine's share of wake-ups within 1 ms.
void BM_MacroSchedule(benchmark::State& state)
{
    const MacroRecord record = benchMacro();
    for (auto _ : state) {
        RecordingInputSynth input;
        LinuxClock clock{std::chrono::microseconds(state.range(0))};
        MacroPlayer player(input, clock);
        Clock_::time_point start, end;
        std::chrono::nanoseconds cpu{};
        // The machine is probed while the macro plays, so both see the same load.
        std::vector<double> machineLateMs;
        std::thread probe([&] { machineLateMs = machineWakeUpLateness(record); });
        std::thread([&] {
            raiseCurrentThreadPriority();
            const auto cpuStart = threadCpuTime();
            start = Clock_::now();
            player.play(record);
            end = Clock_::now();
            cpu = threadCpuTime() - cpuStart;
        }).join();
        probe.join();
        const auto events = input.events();
        std::vector<double> lateMs;
        double shortestGapMs = 1e9;
        auto scheduled = events.front().at;
        std::chrono::milliseconds total{0};
        for (std::size_t k = 0; k < events.size(); ++k) {
            lateMs.push_back(Millis(events[k].at - scheduled).count());
            const std::chrono::milliseconds delay(record.delay(k));
            if (k + 1 < events.size())
                shortestGapMs = std::min(shortestGapMs,
                                         Millis(events[k + 1].at - events[k].at - delay).count());
            scheduled += delay;
            total += delay;
        }
        // The pause after each event until the next one, the last one until the play ended:
        // one per event, as the machine's probe has one wake-up per event.
        std::vector<double> gapErrorMs;
        for (std::size_t k = 0; k < events.size(); ++k) {
            const std::chrono::milliseconds delay(record.delay(k));
            const auto pauseEnd = k + 1 < events.size() ? events[k + 1].at : end;
            gapErrorMs.push_back(std::abs(Millis(pauseEnd - events[k].at - delay).count()));
        }
        const auto countIn = [](const std::vector<double>& values, auto predicate) {
            return static_cast<double>(std::count_if(values.begin(), values.end(), predicate));
        };
        const auto count = [&](auto predicate) { return countIn(lateMs, predicate); };
        const auto withinPct = [&](const std::vector<double>& values) {
            return 100.0 * countIn(values, [](double ms) { return ms <= 1.0; }) /
                   static_cast<double>(values.size());
        };
        const double wallMs = Millis(end - start).count();
        state.counters["within_1ms_pct"] = withinPct(lateMs);
        state.counters["max_late_ms"] = percentile(lateMs, 1.0);
        state.counters["over_2ms"] = count([](double ms) { return ms > 2.0; });
        state.counters["end_drift_ms"] = wallMs - static_cast<double>(total.count());
        state.counters["gap_vs_delay_min_ms"] = shortestGapMs;
        state.counters["cpu_ms"] = Millis(cpu).count();
        state.counters["cpu_pct"] = 100.0 * Millis(cpu).count() / wallMs;
        state.counters["gap_within_1ms_pct"] = withinPct(gapErrorMs);
        state.counters["gap_over_2ms"] = countIn(gapErrorMs, [](double ms) { return ms > 2.0; });
        state.counters["gap_max_ms"] = percentile(gapErrorMs, 1.0);
        state.counters["machine_within_1ms_pct"] = withinPct(machineLateMs);
        state.counters["machine_max_late_ms"] = percentile(machineLateMs, 1.0);
    }
}
// The figures: five plays at the clock's own spin margin.
BENCHMARK(BM_MacroSchedule)
    ->ArgName("spin_us")
    ->Arg(LinuxClock::kDefaultSpin.count())
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
// Tuning the spin margin: one play each, from plain sleeps to a long spin (compare with the five
// plays above).
BENCHMARK(BM_MacroSchedule)
    ->Name("BM_MacroSpinMargin")
    ->ArgName("spin_us")
    ->Arg(0)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace virevur

BENCHMARK_MAIN();
