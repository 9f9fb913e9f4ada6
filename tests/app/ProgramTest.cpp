#include "app/Program.h"
#include "app/PowerEvents.h"
#include "platform/IniFile.h"
#include "platform/fake/RecordingTrayIcon.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "platform/fake/SimulatedMouse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <span>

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
                                   WindowStart windowStart = WindowStart::Shown)
    {
        ProgramServices services;
        services.hid = &mouse;
        services.presentMessage = [this](const QString&, const QString& text) { messages << text; };
        services.releaseAltKeys = [this] {
            ++altReleases;
            log.emplace_back("alt releases");
        };
        services.trayIcon = &tray;
        services.fileDialogs = &dialogs;
        // The program's end ends no event loop here: the menus of later tests run their own.
        services.programEnded = [] {};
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
    // The close sequence's steps and the tray icon's coming and going, in order.
    std::vector<std::string> log;
    RecordingTrayIcon tray{&log};
    ScriptedFileDialogs dialogs;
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
    tray.available = false;
    auto minimised = start(mouse, WindowStart::Hidden);
    EXPECT_TRUE(minimised->window().isMinimized());
    EXPECT_EQ(minimised->visibility(), WindowVisibility::Minimised);
    EXPECT_EQ(tray.adds, 0);
    EXPECT_FALSE(minimised->ended());
    EXPECT_EQ(mouse.state().buttonCodes[1], 1) << "the settings were uploaded as usual";
    minimised.reset();

    tray.available = true;
    auto inTray = start(mouse, WindowStart::Hidden);
    EXPECT_TRUE(tray.shown());
    EXPECT_FALSE(inTray->window().isVisible());
    EXPECT_TRUE(inTray->isHidden());
    EXPECT_FALSE(inTray->ended());
    tray.click(TrayIcon::kLeftDoubleClick);
    EXPECT_EQ(inTray->visibility(), WindowVisibility::Shown);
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

// The mouse is opened early in the start-up; its first report still comes at least the moment
// after the opening that it needs.
TEST_F(ProgramTest, FirstReportWaitsTheMomentAfterTheMouseWasOpened)
{
    class TimedMouse : public SimulatedMouse
    {
    public:
        HidHandle openWriteOnly(const std::string& path) override
        {
            opened = std::chrono::steady_clock::now();
            return SimulatedMouse::openWriteOnly(path);
        }
        bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override
        {
            if (!firstReport)
                firstReport = std::chrono::steady_clock::now();
            return SimulatedMouse::sendFeatureReport(handle, report);
        }
        std::optional<std::chrono::steady_clock::time_point> opened, firstReport;
    };
    writeSkin(QDir(dir.filePath("skins")));
    TimedMouse mouse;
    auto program = start(mouse);
    ASSERT_TRUE(mouse.opened && mouse.firstReport);
    EXPECT_GE(*mouse.firstReport - *mouse.opened, std::chrono::milliseconds(5));
}

// What the window does not need to show (its icon, the power and session watches) comes after
// its first paint; a hidden start, which paints nothing, has it at its end.
TEST_F(ProgramTest, IconAndWatchesComeOnceTheWindowIsUp)
{
    writeSkin(QDir(dir.filePath("skins")));
    SimulatedMouse mouse;
    int windowUp = 0;
    ProgramServices services;
    services.hid = &mouse;
    services.trayIcon = &tray;
    services.fileDialogs = &dialogs;
    services.programEnded = [] {};
    services.windowUp = [&] { ++windowUp; };
    Program shown(ProgramPaths::fromAppDir(dir.path().toStdString()), services);
    std::optional<int> windowUpAtFirstPaint;
    shown.window().hooks.painted = [&] {
        if (!windowUpAtFirstPaint)
            windowUpAtFirstPaint = windowUp;
    };
    shown.initialise(WindowStart::Shown);
    EXPECT_EQ(windowUp, 0);
    // The window's own icon (windowIcon() would give the application's, set by earlier starts).
    EXPECT_FALSE(shown.window().testAttribute(Qt::WA_SetWindowIcon));
    QElapsedTimer wait;
    wait.start();
    while (windowUp == 0 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(windowUpAtFirstPaint, 0) << "not before the first paint has reached the window";
    EXPECT_EQ(windowUp, 1);
    EXPECT_TRUE(shown.window().testAttribute(Qt::WA_SetWindowIcon));
    shown.window().update();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(windowUp, 1) << "once";

    windowUp = 0;
    Program hidden(ProgramPaths::fromAppDir(dir.path().toStdString()), services);
    hidden.initialise(WindowStart::Hidden);
    EXPECT_EQ(windowUp, 1);
    EXPECT_TRUE(hidden.window().testAttribute(Qt::WA_SetWindowIcon));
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

// Picks an item of the popup menu that opens next, by its text, as a user would with the keys.
void chooseFromNextPopup(const QString& text)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->deleteLater();
        timer->stop();
        for (QAction* action : menu->actions())
            if (action->text() == text)
                menu->setActiveAction(action);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
    timer->start(10);
}

class TrayWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        program->services().programEnded = [this] {
            // The release report went out before the end.
            log.emplace_back(mouse.state().released ? "end after release" : "end");
        };
        log.clear();
    }

    bool iconShownOnly() { return tray.shown() && !program->window().isVisible(); }
};

TEST_F(TrayWindowTest, HideEntryPutsTheWindowIntoTheTrayAndDoubleClickBringsItBack)
{
    ZERA_VidurDlg& window = program->window();
    EXPECT_EQ(program->visibility(), WindowVisibility::Shown);
    click(window, cell(13));
    EXPECT_TRUE(iconShownOnly());
    EXPECT_TRUE(program->isHidden());

    tray.click(TrayIcon::kLeftButtonUp);
    EXPECT_TRUE(iconShownOnly()) << "a single click does nothing";

    tray.click(TrayIcon::kLeftDoubleClick);
    EXPECT_FALSE(tray.shown());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(program->visibility(), WindowVisibility::Shown);

    // Minimised through entry 12: no icon; the close entry drops unsaved edits and hides.
    click(window, cell(12));
    EXPECT_EQ(program->visibility(), WindowVisibility::Minimised);
    EXPECT_FALSE(tray.shown());
    window.showNormal();
    program->model().workingSettings.K1 = 17;
    click(window, cell(2));
    EXPECT_EQ(program->model().snapshot().K1, 1) << "slot 6 reloaded";
    EXPECT_TRUE(iconShownOnly());
    EXPECT_EQ(tray.adds, 2) << "a second hide adds the icon anew";
}

TEST_F(TrayWindowTest, TrayMenuShowsTheWindowThenRemovesTheIcon)
{
    click(program->window(), cell(13));
    chooseFromNextPopup(QStringLiteral("显示界面   "));
    tray.click(TrayIcon::kRightButtonUp);
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_FALSE(tray.shown());
    EXPECT_FALSE(program->ended());
}

TEST_F(TrayWindowTest, TrayMenuExitRunsTheWholeCloseSequence)
{
    click(program->window(), cell(13));
    log.clear();
    mouse.clearRecords();
    chooseFromNextPopup(QStringLiteral("退出驱动"));
    tray.click(TrayIcon::kRightButtonUp);
    EXPECT_EQ(log, (std::vector<std::string>{"alt releases", "remove icon", "end after release"}));
    EXPECT_TRUE(program->ended());
    const auto reports = mouse.featureReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][1], 0x20);
}

TEST_F(TrayWindowTest, UnplugWhileHiddenRemovesTheIcon)
{
    click(program->window(), cell(13));
    mouse.unplug();
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(log, (std::vector<std::string>{"add icon", "remove icon", "end"}));
}

// A second start of the program while the window is hidden shows it; the icon stays.
TEST_F(TrayWindowTest, SecondStartWhileHiddenShowsTheWindowAndKeepsTheIcon)
{
    program->window().showMinimized();
    click(program->window(), cell(13));
    program->restoreWindow();
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_FALSE(program->window().isMinimized());
    EXPECT_TRUE(tray.shown());
}

TEST_F(TrayWindowTest, WithoutANotificationAreaHideEntriesMinimise)
{
    tray.available = false;
    for (int entry : {13, 2}) {
        click(program->window(), cell(entry));
        EXPECT_TRUE(program->window().isVisible()) << entry;
        EXPECT_EQ(program->visibility(), WindowVisibility::Minimised) << entry;
        EXPECT_EQ(tray.adds, 0) << entry;
        program->window().showNormal();
    }
    tray.available = true; // the desktop's notification area came up
    click(program->window(), cell(13));
    EXPECT_TRUE(iconShownOnly());
}

// Entries 15 and 14: the profile on screen to a file and back, into another profile.
class ProfileFileTest : public WindowTest
{
protected:
    ProfileSettings edited()
    {
        ProfileSettings p = program->model().snapshot();
        p.K1 = 1, p.K2 = 41, p.K3 = 31, p.K4 = 2, p.K5 = 40, p.K6 = 6, p.K7 = 17;
        p.DPI_LEVEL = 2, p.WHEEL_STATUS = 1, p.LED_STATUS = 3;
        p.DPI_SET1 = 4, p.DPI_SET2 = 3, p.DPI_SET3 = 2, p.DPI_SET4 = 1;
        p.DPI_SET_EN1 = 1, p.DPI_SET_EN2 = 0, p.DPI_SET_EN3 = 1, p.DPI_SET_EN4 = 1;
        return p;
    }
    std::filesystem::path file(const char* name) { return dir.filePath(name).toStdString(); }
};

TEST_F(ProfileFileTest, ExportSwitchProfileImportGivesEveryFieldBack)
{
    const ProfileSettings mine = edited();
    program->model().workingSettings = mine;
    // Another program's sections in the chosen file stay as they are.
    writeText(dir.filePath("mine.ini"), "[Other]\r\nkey=value\r\n[Config2]\r\nK1=5\r\n");
    dialogs.answer(file("mine.ini"));
    click(program->window(), cell(15));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.requests()[0].startFolder, dir.path().toStdString());
    const IniDocument written = IniDocument::load(file("mine.ini"));
    EXPECT_EQ(written.value("Other", "key"), "value");
    EXPECT_EQ(written.value("Config2", "K1"), "5");
    EXPECT_FALSE(written.hasSection("Init"));

    click(program->window(), cell(5)); // profile 2
    ASSERT_NE(program->model().snapshot(), mine);
    mouse.clearRecords();
    dialogs.answer(file("mine.ini"));
    click(program->window(), cell(14));
    EXPECT_EQ(program->model().snapshot(), mine);
    EXPECT_EQ(program->model().companions.appliedDpi, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(program->model().currentProfile, 2);
    EXPECT_TRUE(mouse.featureReports().empty()) << "import uploads nothing";
    EXPECT_EQ(config("Config2", "K2"), "17") << "and saves nothing";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProfileFileTest, CancelUnwritableAndNoProfileChangeNothing)
{
    const ProfileSettings mine = edited();
    program->model().workingSettings = mine;
    writeText(dir.filePath("copy.ini"), "[Config2]\r\nK1=5\r\n");
    const struct {
        int entry;
        std::optional<std::filesystem::path> choice;
        QStringList messages;
    } cases[] = {
        {15, std::nullopt, {}},
        {14, std::nullopt, {}},
        {15, file("missing/folder/x.ini"), {QStringLiteral("无法写入文件")}},
        {14, file("copy.ini"), {QStringLiteral("文件中没有配置")}},
    };
    for (const auto& c : cases) {
        messages.clear();
        dialogs.answer(c.choice);
        click(program->window(), cell(c.entry));
        EXPECT_EQ(messages, c.messages) << c.entry;
        EXPECT_EQ(program->model().snapshot(), mine) << c.entry;
    }
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
    EXPECT_EQ(dialogs.requests().size(), 4u);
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
