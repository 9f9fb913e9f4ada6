#include "app/Program.h"
#include "app/SingleInstance.h"
#include "platform/IniFile.h"
#include "platform/fake/SimulatedMouse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace virevur;

namespace
{

QApplication& app()
{
    static int argc = 1;
    static char name[] = "test_program";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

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
    writeText(skins.filePath("skin_color.ini"), "[BUTTONPOS]\r\n0=led,0,0,20,20,,\r\n");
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
        app();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("skins");
    }

    std::unique_ptr<Program> start(SimulatedMouse& mouse)
    {
        ProgramServices services;
        services.hid = &mouse;
        services.presentMessage = [this](const QString&, const QString& text) { messages << text; };
        services.releaseAltKeys = [this] { ++altReleases; };
        auto program =
            std::make_unique<Program>(ProgramPaths::fromAppDir(dir.path().toStdString()), services);
        program->initialise();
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

TEST(SingleInstance, SecondStartAsksTheFirstToRestore)
{
    app();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int restores = 0;
    first.onRestoreRequested = [&] { ++restores; };
    ASSERT_TRUE(first.acquire());

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.acquire());
    QElapsedTimer timer;
    timer.start();
    while (restores == 0 && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(restores, 1);
}

} // namespace
