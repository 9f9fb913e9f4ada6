// One paint of each page of the main window with unchanged pictures (through the picture cache)
// against the same paint decoding every picture from its JPEG file.
#include "ui/MainPainter.h"
#include "ui/SkinImages.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace virevur;

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A skin folder with the pictures a paint reads, at a real skin's size and with enough detail
// that JPEG decoding costs what it costs with real artwork.
struct BenchSkin {
    QTemporaryDir dir;
    SkinLayout layout;

    BenchSkin()
    {
        const char* names[] = {
            "main_normal.jpg",       "main_over.jpg",         "main_down.jpg",
            "advanced_normal.jpg",   "advanced_over.jpg",     "advanced_down.jpg",
            "color_normal_pink.jpg", "color_over_red.jpg",    "color_down_purple.jpg",
            "color_over_blue.jpg",   "color_normal_gray.jpg", "dpi_slider.jpg"};
        int i = 0;
        for (const char* name : names) {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            image.fill(QColor(20 + 15 * i, 40, 60 + 10 * i));
            QPainter painter(&image);
            for (int y = 0; y < kHeight; y += 5) {
                painter.setPen(QColor((y * 3 + i * 40) % 256, (y * 7) % 256, 128));
                painter.drawLine(0, y, kWidth, (y * 7 + i * 13) % kHeight);
            }
            painter.end();
            image.save(dir.filePath(QString::fromLatin1(name)), "JPEG", 90);
            ++i;
        }
        // Entries laid out like a real main page: a grid of 40 × 24 areas with texts.
        for (int e = 0; e < 80; ++e) {
            SkinEntry& entry = layout.mainEntries[static_cast<std::size_t>(e)];
            entry = {20 + (e % 10) * 76, 60 + (e / 10) * 60, 70, 24, e < 37 ? "保存" : ""};
        }
        for (int e = 0; e < 12; ++e)
            layout.colorEntries[static_cast<std::size_t>(e)] = {30 + e * 60, 520, 55, 24, "模式"};
        for (int e = 0; e < 14; ++e)
            layout.advancedEntries[static_cast<std::size_t>(e)] = {30 + e * 52, 540, 48, 24, "宏"};
        for (int c = 1; c < 55; ++c)
            layout.functionNames[static_cast<std::size_t>(c)] = "左键";
    }
};

BenchSkin& skin()
{
    static BenchSkin instance;
    return instance;
}

MainPaintState stateOf(UiPage page)
{
    MainPaintState state;
    state.page = page;
    state.currentProfile = 1;
    state.mainHover = 12;
    state.colorHover = 1;
    state.settings.K1 = 1;
    state.settings.K4 = 17;
    state.settings.DPI_SET_EN1 = 1;
    state.companions.dpiChoice = {46, 51, 56, 61};
    state.driverEngaged = false;
    state.blinkButton = 4;
    state.blinkOn = true;
    state.ledPreviewLevel = 0;
    return state;
}

void paintPage(benchmark::State& state, PictureSource& pictures)
{
    const UiPage page = static_cast<UiPage>(state.range(0));
    MainPainter painter(skin().layout, pictures);
    const MainPaintState paintState = stateOf(page);
    for (auto _ : state) {
        QImage image = painter.paint(paintState, QSize(kWidth, kHeight));
        benchmark::DoNotOptimize(image);
    }
}

void BM_PaintCached(benchmark::State& state)
{
    PictureCache cache;
    CachedPictures pictures(skin().dir.path(), cache);
    paintPage(state, pictures);
}

void BM_PaintDecodingEveryPicture(benchmark::State& state)
{
    DecodingPictures pictures(skin().dir.path());
    paintPage(state, pictures);
}

// 0 main, 1 advanced, 2 colour.
BENCHMARK(BM_PaintCached)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDecodingEveryPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
