#include "app/Program.h"
#include "app/PowerEvents.h"
#include "platform/IniFile.h"
#include "platform/fake/SimulatedMouse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace virevur;

namespace
{

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A complete skin of four files and a mask; every other picture is missing, which paints black.
void writeSkin(const QDir& skins)
{
    QByteArray main = "[BUTTONPOS]\r\n";
    for (int i = 0; i < 80; ++i)
        main += QByteArray::number(i) + "=e," + QByteArray::number((i % 10) * 20) + "," +
                QByteArray::number((i / 10) * 20) + ",20,20,,\r\n";
    main += "[FUN_STRING]\r\n1=左键\r\n";
    writeText(skins.filePath("skin_main.ini"), main);
    // Colour entry 1 lies below the main page's live entries: on the main page it is empty space.
    writeText(skins.filePath("skin_color.ini"),
              "[BUTTONPOS]\r\n0=led,0,0,20,20,,\r\n1=led,0,140,20,20,,\r\n");
    writeText(skins.filePath("skin_advance.ini"), "[BUTTONPOS]\r\n0=imp,0,0,20,20,,\r\n");
    writeText(skins.filePath("LBWarning.ini"), "[BUTTONPOS]\r\n0=ok,0,0,20,20,确定,\r\n");
    QImage mask(200, 160, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.save(skins.filePath("main_mask.jpg"), "JPEG");
}

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("skins");
    }

    std::unique_ptr<Program> start(SimulatedMouse& mouse,
                                   WindowStart windowStart = WindowStart::Shown,
                                   std::function<void()> addTrayIcon = {})
    {
        ProgramServices services;
        services.hid = &mouse;
        services.presentMessage = [this](const QString&, const QString& text) { messages << text; };
        services.releaseAltKeys = [this] { ++altReleases; };
        services.addTrayIcon = std::move(addTrayIcon);
        auto program =
            std::make_unique<Program>(ProgramPaths::fromAppDir(dir.path().toStdString()), services);
        program->initialise(windowStart);
        return program;
    }

    std::string config(const char* section, const char* key)
    {
        return readProfileString(QDir(dir.path()).filePath("config.ini").toStdString(), section,
                                 key, 16);
    }

    QTemporaryDir dir;
    QStringList messages;
    int altReleases = 0;
};

TEST_F(ProgramTest, StartsWithSkinAndMouse)
{
    writeSkin(QDir(dir.filePath("skins")));
    writeText(dir.filePath("config.ini"),
              "[Init]\r\nCurConfig=2\r\n[Config2]\r\nK1=1\r\nK4=17\r\nDPI_SET_EN1=1\r\n");
    SimulatedMouse mouse;
    auto program = start(mouse);

    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_FALSE(program->ended());
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_EQ(program->window().windowTitle(), QStringLiteral("Virevur"));
    EXPECT_EQ(program->window().size(), QSize(200, 160));
    EXPECT_EQ(program->model().currentProfile, 2);
    EXPECT_TRUE(program->link().connected);
    // The start-up upload reached the mouse: K4 holds a software function.
    EXPECT_EQ(mouse.state().buttonCodes[8], 0x1F);
    EXPECT_FALSE(program->flags().driverEngaged);
    EXPECT_EQ(program->flags().blinkButton, 4);
    EXPECT_EQ(program->layout().functionNames[1], "左键");
}

// A start at login: the window goes where the skin's hide entry puts it, into the tray, or onto
// the taskbar where the desktop has no tray; the start-up itself is the same.
TEST_F(ProgramTest, HiddenStartTakesTheWindowsHidePath)
{
    writeSkin(QDir(dir.filePath("skins")));
    SimulatedMouse mouse;
    auto minimised = start(mouse, WindowStart::Hidden);
    EXPECT_TRUE(minimised->window().isMinimized());
    EXPECT_FALSE(minimised->ended());
    EXPECT_EQ(mouse.state().buttonCodes[1], 1) << "the settings were uploaded as usual";
    minimised.reset();

    int trayIcons = 0;
    auto inTray = start(mouse, WindowStart::Hidden, [&] { ++trayIcons; });
    EXPECT_EQ(trayIcons, 1);
    EXPECT_FALSE(inTray->window().isVisible());
    EXPECT_FALSE(inTray->ended());
}

// An all-light mask leaves no pixel of the window: nothing shows and no click lands on it.
TEST_F(ProgramTest, AllLightMaskLeavesNothingOfTheWindow)
{
    writeSkin(QDir(dir.filePath("skins")));
    QImage mask(200, 160, QImage::Format_RGB32);
    mask.fill(Qt::white);
    mask.save(dir.filePath("skins/main_mask.jpg"), "JPEG");
    SimulatedMouse mouse;
    auto program = start(mouse);

    const QRegion shown = program->window().mask();
    EXPECT_FALSE(shown.isEmpty()) << "an empty mask would show the whole window";
    EXPECT_FALSE(shown.intersects(program->window().rect()));
    EXPECT_EQ(program->window().maskSize(), QSize(200, 160));
}

TEST_F(ProgramTest, MissingSkinFileReportsOnceAndEndsAfterStartUp)
{
    SimulatedMouse mouse;
    auto program = start(mouse);

    EXPECT_EQ(messages, QStringList{QStringLiteral("找不到配置文件")});
    EXPECT_TRUE(program->closeSequenceRan());
    EXPECT_EQ(altReleases, 1);
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(program->window().isVisible());
    // Start-up still ran to its end: the upload wrote the store.
    EXPECT_EQ(config("Init", "CurConfig"), "0");
    EXPECT_FALSE(mouse.featureReports().empty());
}

TEST_F(ProgramTest, NoMousePromptsAndCloses)
{
    writeSkin(QDir(dir.filePath("skins")));
    SimulatedMouseOptions options;
    options.productId = 0x1234; // another device: not the mouse
    SimulatedMouse other(options);
    auto program = start(other);

    EXPECT_EQ(messages, QStringList{QStringLiteral("請插入【Zozediv】USB鼠標")});
    EXPECT_TRUE(program->closeSequenceRan());
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(program->link().connected);
    EXPECT_TRUE(other.featureReports().empty());
    EXPECT_EQ(config("Init", "CurConfig"), "0") << "the upload still saves the settings";
}

TEST_F(ProgramTest, UnplugEndsWithoutReleaseReportAndCloseSendsIt)
{
    writeSkin(QDir(dir.filePath("skins")));
    {
        SimulatedMouse mouse;
        auto program = start(mouse);
        mouse.clearRecords();
        // Another device's removal changes nothing.
        program->onHidEvent({HidEventKind::Removal, "/dev/hidraw-other"});
        EXPECT_FALSE(program->ended());
        mouse.unplug();
        EXPECT_TRUE(program->ended());
        EXPECT_FALSE(program->closeSequenceRan());
        EXPECT_TRUE(mouse.featureReports().empty());
        // A later start asking for the window must not bring back the ended one.
        program->restoreWindow();
        EXPECT_FALSE(program->window().isVisible());
    }
    {
        SimulatedMouse mouse;
        auto program = start(mouse);
        mouse.clearRecords();
        program->window().close(); // Alt+F4 or the window manager's close button
        EXPECT_TRUE(program->ended());
        EXPECT_EQ(altReleases, 1);
        const auto reports = mouse.featureReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0][1], 0x20);
    }
}

TEST_F(ProgramTest, ArrivalRescansOnlyWhileDisconnectedAndPowerUploads)
{
    writeSkin(QDir(dir.filePath("skins")));
    SimulatedMouse mouse;
    auto program = start(mouse);
    const std::string path = program->link().devicePath;
    ASSERT_FALSE(path.empty());

    mouse.clearRecords();
    program->onHidEvent({HidEventKind::Arrival, path});
    EXPECT_TRUE(mouse.openLog().empty()) << "connected: no rescan";

    program->link().connected = false;
    program->onHidEvent(
        {HidEventKind::Arrival, QString::fromStdString(path).toUpper().toStdString()});
    EXPECT_TRUE(program->link().connected) << "path compared without regard to case";

    mouse.clearRecords();
    program->onPowerEvent();
    EXPECT_GE(mouse.featureReports().size(), 9u) << "seven buttons, wheel, DPI and LED";
}

} // namespace

namespace
{

// The pointing device of the synthetic events. Without one Qt makes up a global device whose
// destruction at exit outlives the application.
const QPointingDevice& testMouse()
{
    static QPointingDevice* device = [] {
        auto* mouse = new QPointingDevice(
            QStringLiteral("test mouse"), 1, QInputDevice::DeviceType::Mouse,
            QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3,
            QString(), QPointingDeviceUniqueId(), QCoreApplication::instance());
        return mouse;
    }();
    return *device;
}

void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent event(type, local, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier, &testMouse());
    QCoreApplication::sendEvent(&widget, &event);
}

// Centre of cell i of the test skin (entry i of the main page).
QPoint cell(int i)
{
    return {(i % 10) * 20 + 10, (i / 10) * 20 + 10};
}

void click(QWidget& widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

class WindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        writeSkin(QDir(dir.filePath("skins")));
        writeText(dir.filePath("config.ini"), "[Init]\r\nCurConfig=1\r\n[Config1]\r\nK1=1\r\n"
                                              "DPI_SET_EN1=1\r\n[Config2]\r\nK1=1\r\nK2=17\r\n"
                                              "DPI_SET_EN1=1\r\n");
        program = start(mouse);
        ASSERT_FALSE(program->ended());
    }

    SimulatedMouse mouse;
    std::unique_ptr<Program> program;
};

TEST_F(WindowTest, ClicksReachTheModelAndTheMouse)
{
    ZERA_VidurDlg& window = program->window();
    click(window, cell(5)); // profile tab 2: loads, uploads nothing
    EXPECT_EQ(program->model().currentProfile, 2);
    EXPECT_EQ(program->model().snapshot().K2, 17);
    mouse.clearRecords();

    click(window, cell(33)); // wheel setting 1
    EXPECT_EQ(program->model().snapshot().WHEEL_STATUS, 1);
    EXPECT_TRUE(mouse.featureReports().empty()) << "choices wait for apply";

    click(window, cell(3)); // apply
    EXPECT_EQ(mouse.state().wheel, 1);
    EXPECT_EQ(config("Init", "CurConfig"), "2");

    click(window, cell(11)); // colour page
    EXPECT_EQ(program->flags().currentPage.load(), UiPage::Color);
    click(window, cell(9)); // back to the main page
    EXPECT_EQ(program->flags().currentPage.load(), UiPage::Main);
}

TEST_F(WindowTest, EnterAndEscapeNeverCloseTheWindow)
{
    ZERA_VidurDlg& window = program->window();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(program->ended());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, PressOnEmptySpaceDragsTheWindow)
{
    ZERA_VidurDlg& window = program->window();
    const QPoint before = window.pos();
    const QPoint start = cell(70); // entries 65.. are drawn only: empty space for the pointer
    sendMouse(window, QEvent::MouseMove, start, Qt::NoButton);
    sendMouse(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    if (window.windowHandle() && window.pos() == before) {
        // Without a window manager that moves windows, the window follows the pointer itself.
        sendMouse(window, QEvent::MouseMove, start + QPoint(30, 12), Qt::LeftButton);
        sendMouse(window, QEvent::MouseButtonRelease, start + QPoint(30, 12), Qt::NoButton);
    }
    EXPECT_EQ(window.pos(), before + QPoint(30, 12));
    // The press lay over a colour entry's area, which marks it pressed; once the move is over
    // no entry may go on looking pressed.
    EXPECT_FALSE(window.pointer().pointerDown());
}

TEST_F(WindowTest, PaintShowsTheWorkingSettings)
{
    // The pictures of the test skin are missing: only texts are drawn, on black.
    program->window().pointer().pointerMoved(cell(17).x(), cell(17).y());
    const QImage page = program->window().composePage();
    ASSERT_EQ(page.size(), QSize(200, 160));
    bool red = false;
    for (int y = 20 * 1; y < 20 * 2; ++y)
        for (int x = 140; x < 160; ++x)
            red = red || page.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red) << "the pointed-at label of K1 (code 1, 左键) is drawn in red";
}

} // namespace

namespace
{

TEST(PowerEvents, EverySleepSignalCountsWithOrWithoutABus)
{
    int events = 0;
    PowerEvents power([&] { ++events; });
    // Containers and CI have no system bus: watching fails quietly.
    for (bool goingToSleep : {true, false})
        QMetaObject::invokeMethod(&power, "prepareForSleep", Q_ARG(bool, goingToSleep));
    EXPECT_EQ(events, 2);
}

} // namespace
