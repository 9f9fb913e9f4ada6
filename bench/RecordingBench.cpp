// Recording through the whole program on an X server (DISPLAY, e.g. Xvfb): the record button's
// own path, the program's keyboard grab, and keys sent through XTest by a second X client.
// Prints two figures:
//   1. the time from a key event to its line in the event list (from just before the XTest
//      request is sent, so an upper bound): median, 90th percentile and maximum;
//   2. the error of the recorded delays against the pauses the sender kept between its keys
//      (kept to deadlines, measured on the sender's clock), in milliseconds.
// Usage: bench_recording [rounds]   (default 100 taps, i.e. 200 events, per figure)
#include "app/ProgramRuntime.h"
#include "macros/MacroEditor.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTable.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/SimulatedMouse.h"
#include "platform/linux/LinuxClock.h"
#include "tests/QtTestSupport.h"
#include "ui/MacroEditorPage.h"

#include <QApplication>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace virevur;
using Steady = std::chrono::steady_clock;

namespace
{

constexpr int kRecordButton = 4;

double milliseconds(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::lround(p * (values.size() - 1)));
    return values[index];
}

// The user at the keyboard: a second X client sending key events through XTest.
class Keyboard
{
public:
    Keyboard() : m_display(XOpenDisplay(nullptr)) {}
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }
    // Returns the time just before the request left.
    Steady::time_point key(KeySym keysym, bool press)
    {
        const KeyCode keycode = XKeysymToKeycode(m_display, keysym);
        const Steady::time_point sent = Steady::now();
        XTestFakeKeyEvent(m_display, keycode, press ? True : False, CurrentTime);
        XSync(m_display, False);
        return sent;
    }

private:
    Display* m_display;
};

// The event n of the recording reached the list when the list holds 2n + 1 lines.
struct LineWatch {
    std::vector<Steady::time_point> shown;
    std::atomic<int> count{0};
};

void watchEventList(CEditableListBox& list, LineWatch& watch)
{
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, &list, [&list, &watch] {
        const int lines = list.count();
        if (lines % 2 == 1 && (lines + 1) / 2 > watch.count.load()) {
            watch.shown.push_back(Steady::now());
            watch.count.store((lines + 1) / 2);
        }
    });
}

// Runs the event loop until the sender thread has finished.
void runUntil(std::thread& sender, std::atomic<bool>& done)
{
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    sender.join();
    test::waitFor([] { return false; }, 100);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_recording: needs an X server (DISPLAY)\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    if (rounds > 100) {
        std::fprintf(stderr, "bench_recording: at most 100 rounds (216 events a recording)\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    SimulatedMouse mouse;
    RecordingInputSynth input;
    RecordingShell shell;
    if (!test::copyProgramFolder(QStringLiteral(VIREVUR_APP_DIR), folder.path()))
        return 1;
    ProgramRuntime runtime(mouse, folder.path().toStdString(), input, shell);
    if (!runtime.initialise())
        return 1;
    ZERA_VidurDlg& window = runtime.program().window();
    window.pointer().goToAdvancedPage();
    test::waitFor([&] { return window.isVisible(); });
    MacroEditor& editor = runtime.macroEditor();
    MacroRecorder& recorder = runtime.recorder();
    CEditableListBox* list = runtime.macroEditorPage().eventList();
    Keyboard keyboard;
    if (!list || editor.macroLineCount() == 0 || !keyboard.ok())
        return 1;

    // 1. Latency: one key at a time, the next once the line is shown (or after 100 ms).
    LineWatch watch;
    watchEventList(*list, watch);
    editor.pageButton(kRecordButton);
    if (!recorder.keyboardHook()) {
        std::fprintf(stderr, "bench_recording: the keyboard could not be taken\n");
        return 1;
    }
    std::vector<Steady::time_point> sent;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < 2 * rounds; ++i) {
            const KeySym keysym = XK_a + (i / 2) % 26;
            sent.push_back(keyboard.key(keysym, i % 2 == 0));
            const auto deadline = Steady::now() + std::chrono::milliseconds(100);
            while (watch.count.load() <= i && Steady::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        done = true;
    });
    runUntil(sender, done);
    editor.pageButton(kRecordButton);
    std::vector<double> latencies;
    for (std::size_t i = 0; i < std::min(sent.size(), watch.shown.size()); ++i)
        latencies.push_back(milliseconds(watch.shown[i] - sent[i]));
    std::printf("key event to its event-list line: %zu of %zu events, median %.2f ms, "
                "90th percentile %.2f ms, max %.2f ms\n",
                latencies.size(), sent.size(), percentile(latencies, 0.5),
                percentile(latencies, 0.9), percentile(latencies, 1.0));

    // 2. Delay error: keys on deadlines with known pauses, the sender not waiting for the
    // program.
    const int gaps[] = {10, 25, 50, 100, 200, 15, 35, 75};
    sent.clear();
    done = false;
    editor.pageButton(kRecordButton);
    const int slot = recorder.recordTarget();
    std::thread timed([&] {
        LinuxClock clock;
        auto deadline = Steady::now() + std::chrono::milliseconds(20);
        for (int i = 0; i < 2 * rounds; ++i) {
            clock.sleepUntil(deadline);
            sent.push_back(keyboard.key(XK_a + (i / 2) % 26, i % 2 == 0));
            deadline += std::chrono::milliseconds(gaps[i % std::size(gaps)]);
        }
        done = true;
    });
    runUntil(timed, done);
    editor.pageButton(kRecordButton);
    const MacroRecord& record = runtime.macros().record(slot);
    std::vector<double> errors, absolute;
    for (std::size_t k = 0; k + 1 < std::min<std::size_t>(record.eventCount, sent.size()); ++k) {
        const double error = record.delay(k) - milliseconds(sent[k + 1] - sent[k]);
        errors.push_back(error);
        absolute.push_back(std::fabs(error));
    }
    double mean = 0;
    std::size_t within = 0;
    for (double e : errors) {
        mean += e;
        within += std::fabs(e) <= 2.0;
    }
    mean = errors.empty() ? 0 : mean / static_cast<double>(errors.size());
    std::printf("recorded delay - sent pause (pauses of 10 to 200 ms): %zu delays, mean %+.2f ms, "
                "median |error| %.2f ms, 90th percentile |error| %.2f ms, max |error| %.2f ms, "
                "%.0f %% within 2 ms\n",
                errors.size(), mean, percentile(absolute, 0.5), percentile(absolute, 0.9),
                percentile(absolute, 1.0),
                errors.empty() ? 0.0 : 100.0 * static_cast<double>(within) / errors.size());
    std::fflush(nullptr);
    // The program's threads are never joined; the process ends as the program's does.
    std::_Exit(0);
}
