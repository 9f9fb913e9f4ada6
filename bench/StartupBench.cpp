// Process start to first paint: runs the demo (the program on the simulated mouse) from a
// private copy of its folder until its main window has been painted once.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

void BM_ProcessStartToFirstPaint(benchmark::State& state)
{
    // A folder of its own, so the runs' configuration files stay out of the build tree.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("virevur-demo"));
    // The program's folder as the build leaves it: the skins, the factory profiles and macros.
    const QDir appDir(QStringLiteral(VIREVUR_APP_DIR));
    if (!QFile::copy(QStringLiteral(VIREVUR_DEMO_PATH), program) ||
        !QFile::copy(appDir.filePath(QStringLiteral("config.ini")),
                     folder.filePath(QStringLiteral("config.ini"))) ||
        !QFile::copy(appDir.filePath(QStringLiteral("Macro.dat")),
                     folder.filePath(QStringLiteral("Macro.dat"))) ||
        !copyFolder(appDir.filePath(QStringLiteral("skins")),
                    folder.filePath(QStringLiteral("skins")))) {
        state.SkipWithError("demo or skin missing: build virevur-demo and virevur_skin_assets");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {QStringLiteral("--first-paint")});
        if (!process.waitForFinished(10000) || process.exitCode() != 0) {
            state.SkipWithError("the demo did not paint");
            return;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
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
