#include "ui/SkinImages.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace virevur;

namespace
{

// The shape the way the rule is stated: the full rectangle with every light pixel toggled out,
// one 1 × 1 square at a time, columns outside and rows inside.
QRegion perPixelShape(const QImage& mask)
{
    QRegion region(0, 0, mask.width(), mask.height());
    for (int x = 0; x < mask.width(); ++x)
        for (int y = 0; y < mask.height(); ++y)
            if (isLightMaskPixel(mask.pixel(x, y)))
                region = region.xored(QRegion(x, y, 1, 1));
    return region;
}

bool sameArea(const QRegion& a, const QRegion& b)
{
    return a.xored(b).isEmpty();
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

struct PixelCase {
    const char* name;
    QRgb colour;
    bool kept;
};

class MaskPixelTest : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(MaskPixelTest, OnePixelOnWhite)
{
    QImage mask = filled(5, 4, Qt::white);
    mask.setPixel(2, 1, GetParam().colour);
    const QRegion shape = buildMaskShape(mask);
    EXPECT_EQ(shape.contains(QPoint(2, 1)), GetParam().kept);
    // Only that pixel can be in the shape.
    EXPECT_EQ(shape.rectCount() == 0, !GetParam().kept);
    EXPECT_TRUE(sameArea(shape, perPixelShape(mask)));
}

INSTANTIATE_TEST_SUITE_P(DarkPixelRule, MaskPixelTest,
                         ::testing::Values(PixelCase{"LightGrey101", qRgb(101, 101, 101), false},
                                           PixelCase{"Red100", qRgb(100, 255, 255), true},
                                           PixelCase{"Green100", qRgb(255, 100, 255), true},
                                           PixelCase{"Blue100", qRgb(255, 255, 100), true},
                                           PixelCase{"Grey100", qRgb(100, 100, 100), true},
                                           PixelCase{"Black", qRgb(0, 0, 0), true},
                                           PixelCase{"White", qRgb(255, 255, 255), false}),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MaskShape, AllWhiteIsEmptyAndAllBlackIsTheWholeRectangle)
{
    EXPECT_TRUE(buildMaskShape(filled(40, 30, Qt::white)).isEmpty());
    const QRegion full = buildMaskShape(filled(40, 30, Qt::black));
    EXPECT_TRUE(sameArea(full, QRegion(0, 0, 40, 30)));
    EXPECT_EQ(full.rectCount(), 1); // identical rows share one band
    EXPECT_TRUE(buildMaskShape(QImage()).isEmpty());
}

// Qt reads an empty mask as "no mask": an empty shape must still hide the whole window.
TEST(MaskShape, EmptyShapeBecomesAMaskOutsideTheWindow)
{
    const QRegion mask = windowMaskFor(buildMaskShape(filled(40, 30, Qt::white)));
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.intersects(QRect(0, 0, 40, 30)));
    const QRegion shape = buildMaskShape(filled(40, 30, Qt::black));
    EXPECT_EQ(windowMaskFor(shape), shape);
}

TEST(MaskShape, EqualsThePerPixelRuleOnRandomImages)
{
    std::mt19937 random(1234);
    // Channel values around the threshold make both outcomes frequent; the third image is a
    // smooth pattern whose rows repeat, which exercises band merging.
    for (int round = 0; round < 3; ++round) {
        QImage mask(37, 29, QImage::Format_RGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                auto channel = [&] { return 95 + static_cast<int>(random() % 12); };
                const QRgb colour =
                    round < 2 ? qRgb(channel(), channel(), channel())
                              : ((x / 5 + y / 7) % 2 ? qRgb(200, 200, 200) : qRgb(20, 20, 20));
                mask.setPixel(x, y, colour);
            }
        EXPECT_TRUE(sameArea(buildMaskShape(mask), perPixelShape(mask))) << "round " << round;
    }
}

TEST(MaskShape, AcceptsJpegAndBmpFilesAndReportsTheirSize)
{
    QTemporaryDir dir;
    QImage mask = filled(30, 20, Qt::black);
    for (int x = 0; x < 30; ++x)
        mask.setPixel(x, 0, qRgb(255, 255, 255)); // top row cut
    const QString bmp = dir.filePath("warning_mask.bmp");
    ASSERT_TRUE(mask.save(bmp));
    const MaskShape shape = buildMaskShape(bmp);
    ASSERT_TRUE(shape.valid);
    EXPECT_EQ(shape.width, 30);
    EXPECT_EQ(shape.height, 20);
    EXPECT_TRUE(sameArea(shape.region, QRegion(0, 1, 30, 19)));

    const QString jpeg = dir.filePath("main_mask.jpg");
    ASSERT_TRUE(filled(64, 48, Qt::black).save(jpeg, "JPEG", 95));
    const MaskShape fromJpeg = buildMaskShape(jpeg);
    EXPECT_TRUE(fromJpeg.valid);
    EXPECT_TRUE(sameArea(fromJpeg.region, QRegion(0, 0, 64, 48)));

    const MaskShape missing = buildMaskShape(dir.filePath("nothing.jpg"));
    EXPECT_FALSE(missing.valid);
    EXPECT_TRUE(missing.region.isEmpty());
}

TEST(MainWindowShape, PaintRegionLeavesOutTheNameFieldAndBothListsButNotTheRepeatField)
{
    QImage mask = filled(200, 100, Qt::black);
    for (int y = 0; y < 100; ++y)
        mask.setPixel(199, y, qRgb(255, 255, 255)); // a light right column
    SkinLayout layout;
    layout.macroNameEditRect = {10, 10, 60, 30};
    layout.eventListRect = {70, 10, 120, 90};
    layout.macroListRect = {130, 10, 180, 90};
    layout.repeatCountEditRect = {10, 50, 60, 70};

    const MainWindowShape shape = buildMainWindowShape(mask, layout);
    ASSERT_TRUE(shape.valid);
    EXPECT_EQ(shape.maskWidth, 200);
    EXPECT_EQ(shape.maskHeight, 100);
    EXPECT_TRUE(sameArea(shape.windowShape, QRegion(0, 0, 199, 100)));
    const QRegion expected = QRegion(0, 0, 199, 100) - QRegion(10, 10, 50, 20) -
                             QRegion(70, 10, 50, 80) - QRegion(130, 10, 50, 80);
    EXPECT_TRUE(sameArea(shape.paintRegion, expected));
    EXPECT_TRUE(shape.paintRegion.contains(QPoint(20, 60))); // repeat field stays
    // Right and bottom edges belong to the outside of a rectangle.
    EXPECT_TRUE(shape.paintRegion.contains(QPoint(60, 20)));
    EXPECT_FALSE(shape.paintRegion.contains(QPoint(59, 29)));
}

TEST(MainWindowShape, RectangleOverLightPixelsIsToggledIn)
{
    // A badly made skin whose list lies outside the outline: the symmetric difference adds it.
    const QImage mask = filled(50, 50, Qt::white);
    SkinLayout layout;
    layout.macroListRect = {0, 0, 10, 10};
    const MainWindowShape shape = buildMainWindowShape(mask, layout);
    EXPECT_TRUE(shape.windowShape.isEmpty());
    EXPECT_TRUE(sameArea(shape.paintRegion, QRegion(0, 0, 10, 10)));
}

TEST(PickerGeometry, BandsAndListHeightFromTheMaskSize)
{
    const PickerGeometry main = pickerGeometry(QSize(180, 305), kMainPickerBands, 10);
    EXPECT_EQ(main.itemWidth, 180);
    EXPECT_EQ(main.itemHeight, 30);
    EXPECT_EQ(main.listHeight, 301);
    EXPECT_TRUE(sameArea(pickerShape(main), QRegion(0, 0, 180, 301)));
    EXPECT_EQ(main.bandAt(0, 0, 12), 1);
    EXPECT_EQ(main.bandAt(179, 299, 12), 10);
    EXPECT_EQ(main.bandAt(10, 300, 12), 11); // the last pixel row holds no item
    EXPECT_EQ(main.bandAt(180, 10, 12), 255);
    EXPECT_EQ(main.bandAt(10, -1, 12), 255);

    const PickerGeometry macros = pickerGeometry(QSize(160, 360), kSubPickerBands, 3);
    EXPECT_EQ(macros.itemHeight, 30);
    EXPECT_EQ(macros.listHeight, 91);
    EXPECT_EQ(macros.bandAt(5, 95, 3), 255);
    const PickerGeometry none = pickerGeometry(QSize(160, 360), kSubPickerBands, 0);
    EXPECT_EQ(none.listHeight, 0);
    EXPECT_TRUE(pickerShape(none).isEmpty());
    EXPECT_EQ(pickerGeometry(QSize(), kMainPickerBands, 10).itemHeight, 0);
}

class PictureCacheTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PictureCache cache;
    QString path() const { return dir.filePath("main_normal.jpg"); }
};

TEST_F(PictureCacheTest, UnchangedFileIsDecodedOnce)
{
    ASSERT_TRUE(filled(20, 10, Qt::red).save(path(), "JPEG"));
    const QImage& first = cache.picture(path());
    EXPECT_EQ(first.size(), QSize(20, 10));
    // Another picture in between must not move the first one.
    const QString other = dir.filePath("main_over.jpg");
    ASSERT_TRUE(filled(8, 8, Qt::blue).save(other, "JPEG"));
    const QImage& second = cache.picture(other);
    const QImage& again = cache.picture(path());
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(second.size(), QSize(8, 8));
    EXPECT_EQ(cache.decodeCount(), 2);
}

TEST_F(PictureCacheTest, LoadedPictureIsNotLookedUpOnDiskAgainUntilCleared)
{
    ASSERT_TRUE(filled(20, 10, Qt::red).save(path(), "JPEG"));
    const QImage& loaded = cache.picture(path());
    EXPECT_EQ(loaded.size(), QSize(20, 10));

    // A paint after the file has gone or changed still takes the picture as it was loaded: the
    // cache does not look at the disk again (a look would have noticed both).
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(&cache.picture(path()), &loaded);
    EXPECT_EQ(loaded.size(), QSize(20, 10));
    ASSERT_TRUE(filled(30, 12, Qt::green).save(path(), "BMP"));
    EXPECT_EQ(cache.picture(path()).size(), QSize(20, 10));
    EXPECT_EQ(cache.decodeCount(), 1);

    // The next load of the skin reads the file anew.
    cache.clear();
    const QImage& replaced = cache.picture(path());
    EXPECT_EQ(replaced.size(), QSize(30, 12));
    EXPECT_GT(qGreen(replaced.pixel(5, 5)), 200);
    EXPECT_EQ(cache.decodeCount(), 2);
}

TEST_F(PictureCacheTest, PreloadedPicturesAreDecodedOnceOnTheWorker)
{
    const QString over = dir.filePath("main_over.jpg");
    const QString down = dir.filePath("main_down.jpg");
    ASSERT_TRUE(filled(20, 10, Qt::red).save(over, "BMP"));
    ASSERT_TRUE(filled(8, 6, Qt::blue).save(down, "BMP"));
    cache.preload({over, down, dir.filePath("missing.jpg")});
    // The main thread decodes others meanwhile.
    ASSERT_TRUE(filled(4, 4, Qt::green).save(path(), "BMP"));
    EXPECT_EQ(cache.picture(path()).size(), QSize(4, 4));

    const QImage& first = cache.picture(down);
    EXPECT_EQ(first.size(), QSize(8, 6));
    EXPECT_GT(qBlue(first.pixel(1, 1)), 200);
    EXPECT_EQ(cache.picture(over).size(), QSize(20, 10));
    EXPECT_TRUE(cache.picture(dir.filePath("missing.jpg")).isNull());
    EXPECT_EQ(&cache.picture(down), &first);
    EXPECT_EQ(cache.decodeCount(), 4);

    // A preload nobody asked for is joined by clear() and by the destructor.
    cache.preload({over});
    cache.clear();
    PictureCache other;
    other.preload({over, down});
}

// Two preloads decode side by side: a picture of one joins that one only.
TEST_F(PictureCacheTest, APictureJoinsOnlyThePreloadThatDecodesIt)
{
    const QString normal = dir.filePath("main_normal.jpg");
    const QString over = dir.filePath("main_over.jpg");
    const QString down = dir.filePath("main_down.jpg");
    ASSERT_TRUE(filled(6, 6, Qt::green).save(normal, "BMP"));
    ASSERT_TRUE(filled(20, 10, Qt::red).save(over, "BMP"));
    ASSERT_TRUE(filled(8, 6, Qt::blue).save(down, "BMP"));
    cache.preload({normal});
    cache.preload({over, down});
    EXPECT_EQ(cache.picture(normal).size(), QSize(6, 6));
    EXPECT_EQ(cache.decodeCount(), 1) << "the other worker's pictures are not taken yet";
    EXPECT_EQ(cache.picture(down).size(), QSize(8, 6));
    EXPECT_EQ(cache.picture(over).size(), QSize(20, 10));
    EXPECT_EQ(cache.decodeCount(), 3);
}

TEST_F(PictureCacheTest, MissingOrBrokenFileGivesANullImage)
{
    EXPECT_TRUE(cache.picture(path()).isNull());
    QFile broken(path());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    cache.clear();
    EXPECT_TRUE(cache.picture(path()).isNull());
    // A broken picture is not read again on every paint either; put right, it shows from the
    // next load of the skin.
    ASSERT_TRUE(filled(4, 4, Qt::black).save(path(), "JPEG"));
    EXPECT_TRUE(cache.picture(path()).isNull());
    cache.clear();
    EXPECT_FALSE(cache.picture(path()).isNull());
}
