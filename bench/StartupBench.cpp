// Process start to first paint: runs the demo (the program on the simulated mouse) from a
// private copy of its folder until its main window has been painted once. Each iteration also
// starts an empty Qt widget program the same way, right after the demo, so the counters give the
// demo's time as a ratio to that baseline measured under the same load of the machine.
#include "DemoFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

void BM_ProcessStartToFirstPaint(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString program = virevur::bench::layOutDemo(folder);
    if (program.isEmpty()) {
        state.SkipWithError("demo or skin missing: build virevur-demo and virevur_skin_assets");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // Milliseconds from start to exit at the first paint; negative when it failed.
    const auto startToFirstPaint = [&](const QString& path, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(path, arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return -1.0;
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> demoTimes;
    std::vector<double> emptyTimes;
    for (auto _ : state) {
        const double demo = startToFirstPaint(program, {QStringLiteral("--first-paint")});
        if (demo < 0) {
            state.SkipWithError("the demo did not paint");
            return;
        }
        const double empty = startToFirstPaint(QStringLiteral(VIREVUR_EMPTY_WINDOW_PATH), {});
        if (empty < 0) {
            state.SkipWithError("the empty widget program did not paint");
            return;
        }
        demoTimes.push_back(demo);
        emptyTimes.push_back(empty);
        state.SetIterationTime(demo / 1e3);
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n == 0 ? 0.0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    };
    const double demoMedian = median(demoTimes);
    const double emptyMedian = median(emptyTimes);
    state.counters["median_ms"] = demoMedian;
    state.counters["empty_widget_median_ms"] = emptyMedian;
    state.counters["ratio_to_empty_widget"] = emptyMedian > 0 ? demoMedian / emptyMedian : 0;
}
BENCHMARK(BM_ProcessStartToFirstPaint)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
