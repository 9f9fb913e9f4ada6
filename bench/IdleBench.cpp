// The idle cost of the program that runs all day: the demo (the program on the simulated mouse)
// is started, activated, and then left alone, first visible and then hidden in the tray. Counted
// are the process's wake-ups: the voluntary context switches of all its threads, which do not
// depend on the machine's load as times do. Also reported: the resident size after start.
//   VIREVUR_IDLE_SECONDS  the length of each idle period (default 10)
// The per-thread counts of each period go to standard error, to show who woke.
#include "DemoFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

// A field of a /proc status file, as a number ("VmRSS:  51234 kB" gives 51234); -1 if absent.
long long statusField(const QString& statusPath, const QByteArray& field)
{
    QFile file(statusPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(field + ':'))
            continue;
        QByteArray value = line.mid(field.size() + 1).trimmed();
        if (const qsizetype space = value.indexOf(' '); space >= 0)
            value.truncate(space);
        return value.toLongLong();
    }
    return -1;
}

// Voluntary context switches per thread ("tid name" as key).
std::map<std::string, long long> wakeUps(qint64 pid)
{
    std::map<std::string, long long> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString status = tasks.filePath(tid + QStringLiteral("/status"));
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : "";
        const long long count = statusField(status, "voluntary_ctxt_switches");
        if (count >= 0)
            counts[tid.toStdString() + ' ' + name.toStdString()] = count;
    }
    return counts;
}

// Wake-ups over one idle period. A thread that ends during the period is not counted; one that
// starts during it counts from zero.
long long idleWakeUps(qint64 pid, int seconds, const char* label)
{
    const auto before = wakeUps(pid);
    QThread::sleep(seconds);
    const auto after = wakeUps(pid);
    long long total = 0;
    for (const auto& [thread, count] : after) {
        const auto start = before.find(thread);
        const long long woke = count - (start == before.end() ? 0 : start->second);
        total += woke;
        if (woke > 0)
            std::fprintf(stderr, "  %s: thread %s woke %lld times\n", label, thread.c_str(), woke);
    }
    return total;
}

bool answered(QProcess& process, const QByteArray& expected, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.canReadLine() || process.waitForReadyRead(100)) {
            while (process.canReadLine()) {
                if (process.readLine().trimmed() == expected)
                    return true;
            }
        }
        if (process.state() != QProcess::Running)
            return false;
    }
    return false;
}

void BM_IdleWakeUps(benchmark::State& state)
{
    const int seconds = qEnvironmentVariableIsSet("VIREVUR_IDLE_SECONDS")
                            ? qEnvironmentVariableIntValue("VIREVUR_IDLE_SECONDS")
                            : 10;
    QTemporaryDir folder;
    const QString program = virevur::bench::layOutDemo(folder);
    if (program.isEmpty()) {
        state.SkipWithError("demo or skin missing: build virevur-demo and virevur_skin_assets");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VIREVUR_INPUT"), QStringLiteral("none"));

    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {QStringLiteral("--scripted")});
        if (!process.waitForStarted(10000)) {
            state.SkipWithError("the demo did not start");
            return;
        }
        process.write("activate\n");
        if (!answered(process, "engaged", 20000)) {
            state.SkipWithError("the demo was not activated");
            return;
        }
        const qint64 pid = process.processId();
        // Start-up work that trails the first paint (deferred probes, the pictures' worker)
        // ends before the count begins.
        QThread::msleep(500);
        const long long residentKiB =
            statusField(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS");
        const long long visible = idleWakeUps(pid, seconds, "visible");
        process.write("hide\n");
        if (!answered(process, "hidden", 10000)) {
            state.SkipWithError("the demo did not hide its window");
            return;
        }
        QThread::msleep(500);
        const long long hidden = idleWakeUps(pid, seconds, "hidden");
        process.write("quit\n");
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();

        state.counters["visible_wakeups_per_s"] = static_cast<double>(visible) / seconds;
        state.counters["hidden_wakeups_per_s"] = static_cast<double>(hidden) / seconds;
        state.counters["resident_MB"] = static_cast<double>(residentKiB) / 1024.0;
    }
}
BENCHMARK(BM_IdleWakeUps)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
