// The main window's shape on a real X server (the Xvfb of the test run), driven by XTest: where
// the mask is light the window shows nothing and a click passes it by.
#include "TinySkin.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Xlib's macros (None, Bool, ...) clash with GoogleTest's names: include it last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace virevur;

namespace
{

bool xServerReachable()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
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

struct ShapeCase {
    const char* name;
    std::function<void(QImage&)> paintMask; // on a black 200 × 160 mask
    QPoint click;                           // in window coordinates
    int presses;                            // how many reach the window
};

void lightLeftHalf(QImage& mask)
{
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width() / 2; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
}

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShapedWindowX11Test : public ::testing::TestWithParam<ShapeCase>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        int event, error, major, minor;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest";
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    // Waits until the X server shows the window as mapped.
    bool waitUntilViewable(QWidget& window)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window.winId(), &attributes) &&
                attributes.map_state == IsViewable)
                return true;
        }
        return false;
    }

    void clickAt(QPoint global)
    {
        XTestFakeMotionEvent(display, DefaultScreen(display), global.x(), global.y(), 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
    }

    Display* display = nullptr;
};

TEST_P(ShapedWindowX11Test, ClicksLandOnlyOnTheShape)
{
    const ShapeCase& c = GetParam();
    QTemporaryDir dir;
    SettingsModel model;
    ProfileStore store(model, dir.filePath(QStringLiteral("config.ini")).toStdString());
    RuntimeFlags flags;
    test::FlatPictures pictures;
    const SkinLayout layout = test::tinyLayout();
    ZERA_VidurDlg window(layout, store, flags, pictures);

    QImage mask(test::kMaskSize, QImage::Format_RGB32);
    mask.fill(Qt::black);
    c.paintMask(mask);
    window.applyMask(mask);
    const QPoint origin(120, 90);
    window.move(origin);
    window.show();
    ASSERT_TRUE(waitUntilViewable(window));
    PressCounter counter;
    window.installEventFilter(&counter);

    clickAt(origin + c.click);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 600 && counter.presses <= c.presses)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(counter.presses, c.presses);
    window.removeEventFilter(&counter);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ShapedWindowX11Test,
    ::testing::Values(ShapeCase{"AllDark", [](QImage&) {}, {100, 80}, 1},
                      ShapeCase{"AllLight", [](QImage& m) { m.fill(Qt::white); }, {100, 80}, 0},
                      ShapeCase{"AllLightCorner", [](QImage& m) { m.fill(Qt::white); }, {0, 0}, 0},
                      ShapeCase{"LightLeftHalfLeft", lightLeftHalf, {50, 80}, 0},
                      ShapeCase{"LightLeftHalfRight", lightLeftHalf, {150, 80}, 1}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    // A real X server when one answers; otherwise the tests skip (also when CTest lists them at
    // build time without a display).
    qputenv("QT_QPA_PLATFORM", xServerReachable() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
