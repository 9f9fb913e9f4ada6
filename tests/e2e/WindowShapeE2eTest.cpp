// The main window's shape on the X server: where the mask is light the window shows nothing and
// a click passes it by; an all-light mask leaves nothing of the window at all.
#include "tests/QtTestSupport.h"
#include "tests/e2e/ProgramUnderX.h"
#include "tests/ui/TinySkin.h"
#include "ui/MainWindow.h"

#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Xlib's macros (None, Bool, ...) clash with GoogleTest's names: include it last.
#include <X11/Xlib.h>

namespace virevur::test
{
namespace
{

// Waits until the X server has mapped the window (a window with nothing in its shape is never
// exposed, so Qt's own exposure cannot tell).
bool waitUntilMapped(QWidget& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool mapped = waitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window.winId(), &attributes) != 0 &&
               attributes.map_state == IsViewable;
    });
    XCloseDisplay(display);
    return mapped;
}

// Swallows and counts the window's left-button presses, so that a press starts no drag.
struct PressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        ++presses;
        return true;
    }
};

void lightLeftHalf(QImage& mask)
{
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width() / 2; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
}

// A main window on the tiny skin with flat pictures, shaped by a mask that starts black (all of
// it window) and is painted by the caller, shown and mapped on the X server.
struct ShapedTinyWindow {
    QTemporaryDir dir;
    SettingsModel model;
    ProfileStore store{model, dir.filePath(QStringLiteral("config.ini")).toStdString()};
    RuntimeFlags flags;
    FlatPictures pictures;
    const SkinLayout layout = tinyLayout();
    ZERA_VidurDlg window{layout, store, flags, pictures};

    bool show(const std::function<void(QImage&)>& paintMask, QPoint origin)
    {
        QImage mask(kMaskSize, QImage::Format_RGB32);
        mask.fill(Qt::black);
        paintMask(mask);
        window.applyMask(mask);
        window.move(origin);
        window.show();
        return waitUntilMapped(window);
    }
};

struct ShapeCase {
    const char* name;
    std::function<void(QImage&)> paintMask; // on a black 200 × 160 mask
    QPoint click;                           // in window coordinates
    int presses;                            // how many reach the window
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowShapeE2e : public ::testing::TestWithParam<ShapeCase>
{
protected:
    void SetUp() override
    {
        if (!ProgramUnderX::available())
            GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    }
};

TEST_P(WindowShapeE2e, ClicksLandOnlyOnTheShape)
{
    const ShapeCase& c = GetParam();
    ShapedTinyWindow shaped;
    ZERA_VidurDlg& window = shaped.window;
    const QPoint origin(120, 90);
    ASSERT_TRUE(shaped.show(c.paintMask, origin));
    PressCounter counter;
    window.installEventFilter(&counter);

    XTestDriver x;
    const QPoint at = origin + c.click;
    x.movePointer(at.x(), at.y());
    x.pressButton(1);
    x.releaseButton(1);
    // Long enough for a press to arrive, and for a second one that must not.
    waitFor([&] { return counter.presses > c.presses; }, 600);
    EXPECT_EQ(counter.presses, c.presses);
    window.removeEventFilter(&counter);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, WindowShapeE2e,
    ::testing::Values(ShapeCase{"AllDark", [](QImage&) {}, {100, 80}, 1},
                      ShapeCase{"AllLight", [](QImage& m) { m.fill(Qt::white); }, {100, 80}, 0},
                      ShapeCase{"AllLightCorner", [](QImage& m) { m.fill(Qt::white); }, {0, 0}, 0},
                      ShapeCase{"LightLeftHalfLeft", lightLeftHalf, {50, 80}, 0},
                      ShapeCase{"LightLeftHalfRight", lightLeftHalf, {150, 80}, 1}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// What the window hands to the window system is transparent outside its shape, so that a
// compositor (Wayland, a compositing X11 window manager), which takes the mask only for where
// clicks land, shows the desktop there; inside the shape it is the opaque page.
TEST(WindowShapePixelsE2e, OutsideTheShapeIsTransparent)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    ShapedTinyWindow shaped;
    ZERA_VidurDlg& window = shaped.window;
    ASSERT_TRUE(shaped.show(lightLeftHalf, window.pos()));

    // The pixels the X server holds for the window (a compositor shows them).
    QImage shown;
    ASSERT_TRUE(waitFor([&] {
        shown = window.screen()->grabWindow(window.winId()).toImage();
        return shown.size() == kMaskSize &&
               qAlpha(shown.pixel(kMaskSize.width() * 3 / 4, kMaskSize.height() / 2)) == 255;
    }));
    ASSERT_EQ(shown.size(), kMaskSize);
    ASSERT_TRUE(shown.hasAlphaChannel());
    const int y = kMaskSize.height() / 2;
    EXPECT_EQ(qAlpha(shown.pixel(kMaskSize.width() / 4, y)), 0) << "cut away";
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(kMaskSize.width() * 3 / 4, y)), 255) << "the page";
}

// The whole program with a skin whose mask is all light: clicks where its apply entry and a
// profile tab would be change nothing and send nothing to the mouse.
TEST(WindowShapeProgramE2e, AllLightMaskTakesNoClicks)
{
    if (!ProgramUnderX::available())
        GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
    ProgramUnderX app;
    const QString maskPath = QString::fromStdString((app.file("skins") / "main_mask.jpg").string());
    QImage mask(QImage(maskPath).size(), QImage::Format_RGB32);
    mask.fill(Qt::white);
    ASSERT_TRUE(mask.save(maskPath, "JPEG"));
    ASSERT_TRUE(app.start());
    const SkinLayout& layout = app.program().layout();
    const int profile = app.program().model().currentProfile;
    app.mouse().clearRecords();

    for (const int entry : {6, 3}) {
        const QPoint at = app.globalPoint(ProgramUnderX::centre(layout.mainEntries[entry]));
        app.x().movePointer(at.x(), at.y());
        app.x().pressButton(1);
        app.x().releaseButton(1);
        app.settle(300);
    }
    EXPECT_EQ(app.program().model().currentProfile, profile);
    EXPECT_TRUE(app.mouse().featureReports().empty());
    EXPECT_FALSE(app.program().ended());
}

} // namespace
} // namespace virevur::test
