// Start-up shaping of the main window and the cost of the pictures a paint needs.
#include "ui/SkinImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace virevur;

namespace
{

// A mask like a real skin's: a rounded window outline, black inside and white outside, with
// JPEG-like noise near the edge.
QImage roundedMask(int width, int height)
{
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), 18, 18);
    painter.fillPath(outline, Qt::black);
    return mask;
}

void BM_MainShapeFromMask(benchmark::State& state)
{
    const QImage mask = roundedMask(800, 640);
    for (auto _ : state) {
        QRegion shape = buildMaskShape(mask);
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_MainShapeFromMask)->Unit(benchmark::kMillisecond);

struct FivePictures {
    QTemporaryDir dir;
    QStringList paths;
    FivePictures()
    {
        for (int i = 0; i < 5; ++i) {
            QImage image(800, 600, QImage::Format_RGB32);
            image.fill(QColor(30 + i * 20, 40, 50));
            QPainter painter(&image);
            painter.setPen(Qt::white);
            for (int y = 0; y < 600; y += 6)
                painter.drawLine(0, y, 800, (y * 7 + i * 13) % 600);
            painter.end();
            paths << dir.filePath(QStringLiteral("page%1.jpg").arg(i));
            image.save(paths.back(), "JPEG", 90);
        }
    }
};

void BM_DecodeFivePictures(benchmark::State& state)
{
    FivePictures pictures;
    for (auto _ : state) {
        PictureCache cache; // fresh each time: every picture decoded
        for (const QString& path : pictures.paths)
            benchmark::DoNotOptimize(cache.picture(path).constBits());
    }
}
BENCHMARK(BM_DecodeFivePictures)->Unit(benchmark::kMillisecond);

void BM_CachedFivePictures(benchmark::State& state)
{
    FivePictures pictures;
    PictureCache cache;
    for (const QString& path : pictures.paths)
        cache.picture(path);
    for (auto _ : state)
        for (const QString& path : pictures.paths)
            benchmark::DoNotOptimize(cache.picture(path).constBits());
}
BENCHMARK(BM_CachedFivePictures)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
