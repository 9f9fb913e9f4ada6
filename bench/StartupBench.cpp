// Process start to first paint: runs the demo (the program on the simulated mouse) from a
// private copy of its folder until its main window has been painted once. Each iteration also
// starts two Qt widget programs the same way, right after the demo: an empty one, and one that
// draws a line of the window's Chinese text. The counters give the demo's time as a ratio to
// each, measured under the same load of the machine; the second says how much of the start is
// the desktop's font set-up, which no program that shows such text avoids.
#include "DemoFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <string>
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
    const struct {
        QString path;
        const char* name;
    } baselines[] = {
        {QStringLiteral(VIREVUR_EMPTY_WINDOW_PATH), "empty_widget"},
        {QStringLiteral(VIREVUR_TEXT_WINDOW_PATH), "text_widget"},
    };
    std::vector<double> demoTimes;
    std::vector<std::vector<double>> baselineTimes(std::size(baselines));
    for (auto _ : state) {
        const double demo = startToFirstPaint(program, {QStringLiteral("--first-paint")});
        if (demo < 0) {
            state.SkipWithError("the demo did not paint");
            return;
        }
        for (std::size_t i = 0; i < std::size(baselines); ++i) {
            const double baseline = startToFirstPaint(baselines[i].path, {});
            if (baseline < 0) {
                state.SkipWithError("a baseline widget program did not paint");
                return;
            }
            baselineTimes[i].push_back(baseline);
        }
        demoTimes.push_back(demo);
        state.SetIterationTime(demo / 1e3);
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n == 0 ? 0.0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    };
    const double demoMedian = median(demoTimes);
    state.counters["median_ms"] = demoMedian;
    for (std::size_t i = 0; i < std::size(baselines); ++i) {
        const std::string name = baselines[i].name;
        const double baselineMedian = median(baselineTimes[i]);
        state.counters[name + "_median_ms"] = baselineMedian;
        state.counters["ratio_to_" + name] = baselineMedian > 0 ? demoMedian / baselineMedian : 0;
    }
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
