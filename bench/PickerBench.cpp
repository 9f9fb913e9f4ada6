// The function picker on the default skin: from the press on a button label to the main
// picker's first paint, and the picker's repaint when the pointer moves to another item (with
// and without a group opening beside it). Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another (xcb under Xvfb includes the X server's work).
#include "platform/fake/RecordingWindowPort.h"
#include "profiles/ProfileStore.h"
#include "ui/FunctionPickers.h"
#include "ui/MainWindow.h"
#include "ui/PictureSource.h"
#include "ui/SkinImages.h"
#include "ui/SkinReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

using namespace virevur;

namespace
{

const QString kSkinsDir = QStringLiteral(VIREVUR_APP_DIR "/skins");
constexpr int kLabel = 20; // K4's label: K1 keeps the left click, so no warning comes first

bool runUntil(const std::function<bool()>& done, int milliseconds = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The main window on the default skin, shown, with the factory buttons.
struct Bench {
    QTemporaryDir dir;
    RecordingWindowPort port;
    SkinLayout layout;
    SettingsModel model;
    ProfileStore store{model, dir.filePath("config.ini").toStdString()};
    RuntimeFlags flags;
    PictureCache cache;
    CachedPictures pictures{kSkinsDir, cache};
    std::unique_ptr<ZERA_VidurDlg> window;
    int picturePaints = 0;

    Bench()
    {
        SkinReader reader(port, [] {});
        reader.loadLayout(kSkinsDir.toStdString(), layout);
        reader.loadWarningLayout(kSkinsDir.toStdString(), layout);
        model.setFactoryProfile();
        window = std::make_unique<ZERA_VidurDlg>(layout, store, flags, pictures);
        window->applyMask(QImage(kSkinsDir + "/main_mask.jpg"));
        window->pickers().painted = [this](QWidget&) { ++picturePaints; };
        window->show();
        runUntil([this] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    }

    void mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
    }
    QPoint labelCentre() const
    {
        const SkinEntry& e = layout.mainEntries[kLabel];
        return {e.x + e.width / 2, e.y + e.height / 2};
    }
    // Press on the label and run until the main picker has painted once.
    bool openPicker()
    {
        const int before = picturePaints;
        mouse(QEvent::MouseButtonPress, labelCentre());
        return runUntil([&] { return picturePaints > before; });
    }
    void closePicker()
    {
        mouse(QEvent::MouseButtonRelease, labelCentre());
        window->pickers().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runUntil([] { return false; }, 2);
    }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

void labelClickToFirstPaint(benchmark::State& state, bool coldPictures)
{
    Bench& b = bench();
    for (auto _ : state) {
        if (coldPictures)
            b.cache.clear();
        QElapsedTimer timer;
        timer.start();
        if (!b.openPicker()) {
            state.SkipWithError("the picker did not paint");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        b.closePicker();
    }
}

void BM_LabelClickToFirstPickerPaint(benchmark::State& state)
{
    labelClickToFirstPaint(state, false);
}

// The first click after a picture changed on disk: the picker's pictures are decoded again.
void BM_LabelClickToFirstPickerPaintDecoding(benchmark::State& state)
{
    labelClickToFirstPaint(state, true);
}

// Pointer moves between two items; range(0) = 0: items 1 and 2 (a repaint of the list),
// 1: items 7 and 8 (the repaint also closes one group and opens and paints another).
void BM_PickerRepaintOnHover(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.openPicker()) {
        state.SkipWithError("the picker did not open");
        return;
    }
    CMenuDlg& menu = *b.window->pickers().mainPicker();
    const int h = menu.controller().geometry().itemHeight;
    const bool groups = state.range(0) == 1;
    const int first = groups ? 7 : 1;
    int item = first;
    for (auto _ : state) {
        item = item == first ? first + 1 : first;
        const int before = b.picturePaints;
        // A group list paints too: wait for both.
        const int paints = groups ? 2 : 1;
        QElapsedTimer timer;
        timer.start();
        menu.pointerMoved(QPoint(menu.width() / 2, (item - 1) * h + h / 2));
        if (!runUntil([&] { return b.picturePaints >= before + paints; })) {
            state.SkipWithError("no repaint");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    b.closePicker();
}

BENCHMARK(BM_LabelClickToFirstPickerPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelClickToFirstPickerPaintDecoding)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerRepaintOnHover)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
