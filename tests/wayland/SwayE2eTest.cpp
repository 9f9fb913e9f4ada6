// The demo as a native Wayland client on a headless sway: pointer input from a virtual-pointer
// client, window rectangles from swaymsg, screenshots from grim, swaybar as the notification
// area on a session bus of the test's own. sway refuses to run as root: a test run by root runs
// the compositor and every client as the unprivileged user "nobody", from copies of the programs
// in a folder that user can read (the checkout may be closed to others).
#include "macros/MacroFile.h"
#include "platform/IniFile.h"
#include "platform/fake/RecordingWindowPort.h"
#include "ui/PickerControllers.h"
#include "ui/SkinReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <linux/input-event-codes.h>
#include <pwd.h>
#include <unistd.h>

namespace virevur::test
{
namespace
{

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Makes a file or folder (and what it holds) readable by the user, and the user's own.
void shareWithUser(const fs::path& path, const std::optional<passwd>& user)
{
    const auto share = [&](const fs::path& p) {
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::add);
        if (fs::is_directory(p))
            fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add);
        if (user && ::chown(p.c_str(), user->pw_uid, user->pw_gid) != 0)
            ADD_FAILURE() << "chown " << p;
    };
    share(path);
    if (fs::is_directory(path))
        for (const auto& entry : fs::recursive_directory_iterator(path))
            share(entry.path());
}

void copyForUser(const fs::path& from, const fs::path& to, const std::optional<passwd>& user)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    shareWithUser(to, user);
}

// A headless sway with its own runtime folder, session bus and bar, and the programs that run
// on it, all as one user.
class SwaySession
{
public:
    SwaySession()
    {
        for (const char* tool : {"sway", "swaymsg", "grim", "dbus-daemon", "dbus-send"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                m_missing += QString::fromLatin1(tool) + QLatin1Char(' ');
        if (::geteuid() == 0) {
            if (const passwd* nobody = ::getpwnam("nobody"))
                m_user = *nobody;
            else
                m_missing += QStringLiteral("(user nobody)");
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                m_missing += QStringLiteral("setpriv");
        }
    }
    ~SwaySession()
    {
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
        std::error_code ignored;
        if (!m_base.empty())
            fs::remove_all(m_base, ignored);
    }

    QString missing() const { return m_missing; }
    const fs::path& base() const { return m_base; }
    fs::path appDir() const { return m_base / "app"; }

    bool start()
    {
        char pattern[] = "/tmp/virevur-sway-XXXXXX";
        if (!::mkdtemp(pattern))
            return false;
        m_base = pattern;
        fs::permissions(m_base, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        const fs::path appSource = VIREVUR_TEST_APP_DIR;
        fs::create_directories(m_base / "app");
        for (const char* name : {"virevur-demo", "config.ini", "Macro.dat", "skins"})
            copyForUser(appSource / name, m_base / "app" / name, m_user);
        // The program keeps its files beside itself in a folder it can write.
        shareWithUser(m_base / "app", m_user);
        copyForUser(VIREVUR_WL_INPUT_PATH, m_base / "virevur-wl-input", m_user);
        for (const char* folder : {"run", "home"}) {
            fs::create_directories(m_base / folder);
            fs::permissions(m_base / folder, fs::perms::owner_all);
            if (m_user && ::chown((m_base / folder).c_str(), m_user->pw_uid, m_user->pw_gid) != 0)
                return false;
        }
        {
            QFile config(QString::fromStdString((m_base / "sway.conf").string()));
            if (!config.open(QIODevice::WriteOnly))
                return false;
            // A desktop of a colour no skin has; the bar at the top holds the notification
            // area.
            config.write("output HEADLESS-1 resolution 1280x1024 position 0 0 bg #FF00FF "
                         "solid_color\n"
                         "default_border none\n"
                         "default_floating_border none\n"
                         "focus_follows_mouse no\n"
                         "bar {\n  position top\n  tray_output *\n  status_command none\n}\n");
        }
        shareWithUser(m_base / "sway.conf", m_user);
        {
            QFile busConfig(QString::fromStdString((m_base / "bus.conf").string()));
            if (!busConfig.open(QIODevice::WriteOnly))
                return false;
            busConfig.write(QStringLiteral("<busconfig><type>session</type>"
                                           "<listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                           "<policy context=\"default\">"
                                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                           "</policy></busconfig>")
                                .arg(QString::fromStdString((m_base / "run" / "bus").string()))
                                .toUtf8());
        }
        shareWithUser(m_base / "bus.conf", m_user);
        m_busAddress = QStringLiteral("unix:path=") +
                       QString::fromStdString((m_base / "run" / "bus").string());
        run(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + QString::fromStdString((m_base / "bus.conf")),
             QStringLiteral("--nofork")});
        if (!waitUntil([&] { return fs::exists(m_base / "run" / "bus"); }))
            return false;

        QProcessEnvironment swayEnv = environment();
        swayEnv.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        swayEnv.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        swayEnv.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        QProcess* sway =
            run(QStringLiteral("sway"),
                {QStringLiteral("-c"), QString::fromStdString(m_base / "sway.conf")}, swayEnv);
        if (!waitUntil([&] { return !waylandSocket().isEmpty() && !swaySocket().isEmpty(); })) {
            ADD_FAILURE() << sway->readAllStandardError().toStdString();
            return false;
        }
        m_waylandDisplay = waylandSocket();
        m_swaySocket = swaySocket();

        // The bar's notification area is up before any program asks for one (Qt asks once).
        if (!waitUntil([&] { return busNames().contains("org.kde.StatusNotifierWatcher"); }))
            return false;

        m_input = run(QString::fromStdString(m_base / "virevur-wl-input"),
                      {QString::number(kScreenWidth), QString::number(kScreenHeight)});
        return m_input->waitForReadyRead(5000) && m_input->readLine().trimmed() == "ready";
    }

    // The environment every client runs with.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(m_base / "home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(m_base / "run"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        if (!m_waylandDisplay.isEmpty())
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
        if (!m_swaySocket.isEmpty())
            env.insert(QStringLiteral("SWAYSOCK"), m_swaySocket);
        return env;
    }

    // Starts a program as the session's user; the session ends it.
    QProcess* run(const QString& program, const QStringList& arguments,
                  std::optional<QProcessEnvironment> env = std::nullopt)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env ? *env : environment());
        process->setWorkingDirectory(QString::fromStdString(m_base.string()));
        if (m_user) {
            QStringList wrapped{QStringLiteral("--reuid=%1").arg(m_user->pw_uid),
                                QStringLiteral("--regid=%1").arg(m_user->pw_gid),
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), program};
            process->start(QStringLiteral("setpriv"), wrapped + arguments);
        } else {
            process->start(program, arguments);
        }
        process->waitForStarted(5000);
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Runs a program as the user to its end: its standard output.
    QByteArray output(const QString& program, const QStringList& arguments)
    {
        QProcess* process = run(program, arguments);
        process->waitForFinished(10000);
        return process->readAllStandardOutput();
    }

    // The names on the session bus, as dbus-send prints them.
    QByteArray busNames()
    {
        return output(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.freedesktop.DBus"),
                       QStringLiteral("/org/freedesktop/DBus"),
                       QStringLiteral("org.freedesktop.DBus.ListNames")});
    }

    bool input(const QString& command)
    {
        m_input->write((command + QLatin1Char('\n')).toUtf8());
        m_input->waitForBytesWritten(2000);
        if (!m_input->waitForReadyRead(5000))
            return false;
        const bool ok = m_input->readLine().trimmed() == "ok";
        // Time for the client to take the event and answer it.
        QThread::msleep(60);
        return ok;
    }
    bool moveTo(QPoint p) { return input(QStringLiteral("move %1 %2").arg(p.x()).arg(p.y())); }
    bool click(QPoint p)
    {
        return moveTo(p) && input(QStringLiteral("press")) && input(QStringLiteral("release"));
    }

    // The rectangle of the window with that title on the output, or nothing while there is
    // none shown.
    std::optional<QRect> windowRect(const QString& title)
    {
        const QJsonDocument tree = QJsonDocument::fromJson(
            output(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}));
        std::optional<QRect> found;
        const std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
            if (node.value(QStringLiteral("name")).toString() == title &&
                node.value(QStringLiteral("visible")).toBool()) {
                const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
                found = QRect(r.value(QStringLiteral("x")).toInt(),
                              r.value(QStringLiteral("y")).toInt(),
                              r.value(QStringLiteral("width")).toInt(),
                              r.value(QStringLiteral("height")).toInt());
            }
            for (const char* children : {"nodes", "floating_nodes"})
                for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
                    visit(child.toObject());
        };
        visit(tree.object());
        return found;
    }

    // The windows shown on the output (as swaymsg describes them: name, shell, rect, ...).
    std::vector<QJsonObject> windows()
    {
        const QJsonDocument tree = QJsonDocument::fromJson(
            output(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}));
        std::vector<QJsonObject> found;
        const std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
            if (node.contains(QStringLiteral("shell")) &&
                node.value(QStringLiteral("visible")).toBool())
                found.push_back(node);
            for (const char* children : {"nodes", "floating_nodes"})
                for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
                    visit(child.toObject());
        };
        visit(tree.object());
        return found;
    }

    QImage screenshot()
    {
        const QString file = QString::fromStdString(m_base / "run" / "screen.png");
        QFile::remove(file);
        output(QStringLiteral("grim"), {file});
        return QImage(file);
    }

private:
    QString socketIn(const char* prefix) const
    {
        const QDir run(QString::fromStdString(m_base / "run"));
        for (const QString& name : run.entryList(QDir::System | QDir::Files))
            if (name.startsWith(QLatin1String(prefix)) && !name.endsWith(QLatin1String(".lock")))
                return run.filePath(name);
        return {};
    }
    QString waylandSocket() const
    {
        const QString path = socketIn("wayland-");
        return path.isEmpty() ? path : QFileInfo(path).fileName();
    }
    QString swaySocket() const { return socketIn("sway-ipc."); }

    QString m_missing;
    std::optional<passwd> m_user;
    fs::path m_base;
    QString m_busAddress;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QProcess* m_input = nullptr;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

class SwayE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!session.missing().isEmpty())
            GTEST_SKIP() << "needs " << session.missing().toStdString();
        ASSERT_TRUE(session.start()) << "a headless sway";
        desktop = session.screenshot();
        ASSERT_FALSE(desktop.isNull()) << "grim";
        const fs::path skins = session.appDir() / "skins";
        RecordingWindowPort port;
        SkinReader reader(port, [] {});
        reader.loadLayout(skins, layout);
        reader.loadWarningLayout(skins, layout);
        const QImage menuMask(QString::fromStdString(skins / "menu_mask.jpg"));
        const QImage groupMask(QString::fromStdString(skins / "advanced menu_mask.jpg"));
        mainItem = QSize(menuMask.width(), menuMask.height() / 10);
        groupItem = QSize(groupMask.width(), groupMask.height() / 12);
        mainMask = QImage(QString::fromStdString(skins / "main_mask.jpg"));

        demo = session.run(QString::fromStdString(session.appDir() / "virevur-demo"),
                           demoArguments(), demoEnvironment());
        ASSERT_TRUE(
            waitUntil([&] { return (window = session.windowRect(kTitle)).has_value(); }, 10000))
            << "demo " << (demo->state() == QProcess::Running ? "running" : "ended") << ": "
            << demo->readAllStandardError().toStdString() << "\ntree: "
            << session
                   .output(QStringLiteral("swaymsg"),
                           {QStringLiteral("-t"), QStringLiteral("get_tree")})
                   .toStdString();
        // The first paint.
        ASSERT_TRUE(waitUntil([&] {
            const QImage screen = session.screenshot();
            return !screen.isNull() && screen.pixelColor(at(centre(layout.mainEntries[0]))) !=
                                           desktop.pixelColor(at(centre(layout.mainEntries[0])));
        }));
    }

    virtual QStringList demoArguments() const { return {QStringLiteral("--scripted")}; }

    QProcessEnvironment demoEnvironment()
    {
        QProcessEnvironment env = session.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return env;
    }

    static QPoint centre(const SkinEntry& e)
    {
        return QPoint(e.x + e.width / 2, e.y + e.height / 2);
    }
    // A point of the window on the screen.
    QPoint at(QPoint local) const { return window->topLeft() + local; }
    // The middle of item (1-based) of a list whose top-left corner is at origin.
    static QPoint item(QPoint origin, QSize itemSize, int n)
    {
        return origin +
               QPoint(itemSize.width() / 2, (n - 1) * itemSize.height() + itemSize.height() / 2);
    }
    QPoint below(const SkinEntry& label) const
    {
        return at(QPoint(label.x, label.y + label.height));
    }

    std::string savedValue(const char* key)
    {
        return readProfileString(session.appDir() / "config.ini", "Config1", key, 64);
    }
    bool saved(const char* key, const char* value)
    {
        return waitUntil([&] { return savedValue(key) == value; }, 3000);
    }

    static constexpr const char* kTitleText = "Virevur";
    const QString kTitle = QString::fromLatin1(kTitleText);
    SwaySession session;
    SkinLayout layout;
    QSize mainItem, groupItem;
    QImage mainMask;
    QImage desktop;
    QProcess* demo = nullptr;
    std::optional<QRect> window;
};

TEST_F(SwayE2e, PickerOpensBelowItsLabelAndTheChoiceIsSaved)
{
    const SkinEntry& k4 = layout.mainEntries[20];
    const QPoint list = below(k4);
    const QImage before = session.screenshot();
    ASSERT_TRUE(session.click(at(centre(k4))));
    // The list shows where the compositor was asked to put it, below the label: its top left
    // and bottom right corners changed.
    const QPoint corners[] = {list + QPoint(2, 2),
                              list + QPoint(mainItem.width() - 3, 10 * mainItem.height() - 3)};
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = session.screenshot();
        for (const QPoint& p : corners)
            if (screen.pixelColor(p) == before.pixelColor(p))
                return false;
        return true;
    }));
    ASSERT_TRUE(session.click(item(list, mainItem, 5)));
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0])))); // save
    EXPECT_TRUE(saved("K4", "5")) << savedValue("K4");
}

// Escape from the keyboard puts the open list away, and changes nothing.
TEST_F(SwayE2e, EscapeClosesTheList)
{
    const SkinEntry& k4 = layout.mainEntries[20];
    const QPoint corner = below(k4) + QPoint(mainItem.width() - 3, 10 * mainItem.height() - 3);
    const QImage before = session.screenshot();
    ASSERT_TRUE(session.click(at(centre(k4))));
    ASSERT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(corner) != before.pixelColor(corner);
    })) << "the list is open";
    ASSERT_TRUE(session.input(QStringLiteral("key %1").arg(KEY_ESC)));
    EXPECT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(corner) == before.pixelColor(corner);
    })) << "the list is gone";
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K4", "17")) << savedValue("K4");
}

// The button with the only left click: the warning comes first, at the label's bottom-left
// corner; confirmed, the picker opens there and the left click moves to the next button.
TEST_F(SwayE2e, TheWarningShowsAtItsLabel)
{
    const SkinEntry& k1 = layout.mainEntries[17];
    const QPoint origin = below(k1);
    const QPoint confirm = origin + centre(layout.warningEntries[0]);
    const QPoint cancel = origin + centre(layout.warningEntries[1]);
    const QImage before = session.screenshot();
    ASSERT_TRUE(session.click(at(centre(k1))));
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = session.screenshot();
        return screen.pixelColor(confirm) != before.pixelColor(confirm) &&
               screen.pixelColor(cancel) != before.pixelColor(cancel);
    })) << "the warning below the label";
    ASSERT_TRUE(session.click(confirm));
    ASSERT_TRUE(session.click(item(origin, mainItem, 2)));
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K1", "2")) << savedValue("K1");
    EXPECT_EQ(savedValue("K2"), "1");
}

// Resting on item 10 opens the shortcut group beside it (a pop-up of the list), whose third
// item assigns code 33.
TEST_F(SwayE2e, TheGroupOpensBesideItsItemAndAssigns)
{
    const SkinEntry& k5 = layout.mainEntries[21];
    ASSERT_TRUE(session.click(at(centre(k5))));
    const QPoint list = below(k5);
    const QImage before = session.screenshot();
    // The compositor reports the pointer's arrival on the list, with no move.
    ASSERT_TRUE(session.moveTo(item(list, mainItem, 10)));
    // The group's top is level with the list's top.
    const QPoint group = list + QPoint(mainItem.width(), 0);
    const QPoint groupCorner = group + QPoint(groupItem.width() - 3, 2);
    ASSERT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(groupCorner) != before.pixelColor(groupCorner);
    })) << "the group beside item 10";
    ASSERT_TRUE(session.moveTo(QPoint(group.x() + 5, item(list, mainItem, 10).y())));
    ASSERT_TRUE(session.click(item(group, groupItem, 3)));
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K5", "33")) << savedValue("K5");
}

// Presses in the shortcut group (opened beside item 10 of button 5's list) and drags back onto
// the list, across item 9 (a group item) to item `to`.
class SwayDragBack : public SwayE2e
{
protected:
    void SetUp() override
    {
        SwayE2e::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        k5 = layout.mainEntries[21];
        closed = session.screenshot();
        list = below(k5);
        group = list + QPoint(mainItem.width(), 0);
    }

    void pressInTheGroupAndDragTo(int to)
    {
        ASSERT_TRUE(session.click(at(centre(k5))));
        ASSERT_TRUE(session.moveTo(item(list, mainItem, 10)));
        const QPoint groupCorner = group + QPoint(groupItem.width() - 3, 2);
        ASSERT_TRUE(waitUntil([&] {
            return session.screenshot().pixelColor(groupCorner) != closed.pixelColor(groupCorner);
        })) << "the group beside item 10";
        ASSERT_TRUE(session.moveTo(QPoint(group.x() + 5, item(list, mainItem, 10).y())));
        ASSERT_TRUE(session.moveTo(item(group, groupItem, 4)));
        ASSERT_TRUE(session.input(QStringLiteral("press")));
        ASSERT_TRUE(session.moveTo(item(list, mainItem, 9)));
        ASSERT_TRUE(session.moveTo(item(list, mainItem, to)));
        ASSERT_TRUE(session.input(QStringLiteral("release")));
    }

    SkinEntry k5;
    QImage closed;
    QPoint list, group;
};

// The release on item 3 assigns, though the hover change on the way closed the group the
// press began in.
TEST_F(SwayDragBack, ReleasedOnAnItemOfTheListAssigns)
{
    pressInTheGroupAndDragTo(3);
    const QPoint listCorner = list + QPoint(mainItem.width() - 3, 10 * mainItem.height() - 3);
    EXPECT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(listCorner) == closed.pixelColor(listCorner);
    })) << "the lists are gone";
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K5", "3")) << savedValue("K5");
}

// Released on item 8, the lists stay and the media group opens beside it; its first item
// assigns.
TEST_F(SwayDragBack, ReleasedOnAGroupItemOpensThatGroup)
{
    pressInTheGroupAndDragTo(8);
    const QPoint media = group + QPoint(0, 2 * mainItem.height());
    const QPoint mediaCorner = media + QPoint(groupItem.width() - 3, 6 * groupItem.height() - 3);
    ASSERT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(mediaCorner) != closed.pixelColor(mediaCorner);
    })) << "the media group beside item 8";
    ASSERT_TRUE(session.moveTo(QPoint(media.x() + 5, item(list, mainItem, 8).y())));
    ASSERT_TRUE(session.click(item(media, groupItem, 1)));
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K5", "21")) << savedValue("K5");
}

// The demo as users start it, with its controls.
class SwayDemoControls : public SwayE2e
{
protected:
    QStringList demoArguments() const override { return {}; }
};

// The compositor places every window itself: no window covers a button label, and the controls
// show beside the page, inside the program's window.
TEST_F(SwayDemoControls, NothingCoversTheLabels)
{
    // Every window's rectangle on the output but the program's own.
    const QJsonDocument tree = QJsonDocument::fromJson(session.output(
        QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}));
    std::vector<std::pair<QString, QRect>> others;
    const std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
        const QString type = node.value(QStringLiteral("type")).toString();
        if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
            node.value(QStringLiteral("name")).toString() != kTitle &&
            node.value(QStringLiteral("visible")).toBool()) {
            const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
            others.emplace_back(node.value(QStringLiteral("name")).toString(),
                                QRect(r.value(QStringLiteral("x")).toInt(),
                                      r.value(QStringLiteral("y")).toInt(),
                                      r.value(QStringLiteral("width")).toInt(),
                                      r.value(QStringLiteral("height")).toInt()));
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
                visit(child.toObject());
    };
    visit(tree.object());
    for (int entry = kFirstLabelEntry; entry < kFirstLabelEntry + 7; ++entry) {
        const SkinEntry& label = layout.mainEntries[static_cast<std::size_t>(entry)];
        const QRect onScreen(at(QPoint(label.x, label.y)), QSize(label.width, label.height));
        for (const auto& [name, rect] : others)
            EXPECT_FALSE(rect.intersects(onScreen))
                << name.toStdString() << " covers label " << entry;
    }
    // The controls: right of the page, not the desktop's colour.
    ASSERT_GT(window->width(), mainMask.width());
    const QPoint panel = at(
        QPoint(mainMask.width() + (window->width() - mainMask.width()) / 2, window->height() / 4));
    EXPECT_NE(session.screenshot().pixelColor(panel), QColor(0xFF, 0x00, 0xFF));
}

// The events of every stored macro in the working macro file, or -1 when it cannot be read.
int storedEventCount(const fs::path& file)
{
    MacroTable table;
    RecordingWindowPort silent;
    if (!loadMacroFile(table, file, silent))
        return -1;
    int events = 0;
    for (int slot = 0; slot < table.macroCount(); ++slot)
        events += table.record(slot).eventCount;
    return events;
}

// A right-click on the event list opens its menu at the pointer (a pop-up the compositor
// places); chosen from the keyboard, its first entry's left-button press goes into the macro.
TEST_F(SwayE2e, TheEventListsMenuInsertsAnEvent)
{
    const fs::path macroFile = session.appDir() / "Macro.dat";
    const int before = storedEventCount(macroFile);
    ASSERT_GE(before, 0);
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[10])))); // the advanced page
    const QPoint line = at(QPoint(layout.eventListRect.left + 20, layout.eventListRect.top + 8));
    // Away from the list first: the pointer's shape changes nothing on the screen there.
    ASSERT_TRUE(session.moveTo(at(QPoint(2, mainMask.height() / 2))));
    const QImage page = session.screenshot();
    ASSERT_TRUE(session.moveTo(line));
    ASSERT_TRUE(session.input(QStringLiteral("press right")));
    ASSERT_TRUE(session.input(QStringLiteral("release right")));
    // The menu's top left corner is at the pointer.
    const QPoint inMenu = line + QPoint(30, 10);
    ASSERT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(inMenu) != page.pixelColor(inMenu);
    })) << "the menu at the pointer";
    // 选项前添加 → 左键 → 按下.
    for (int key : {KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_ENTER})
        ASSERT_TRUE(session.input(QStringLiteral("key %1").arg(key)));
    EXPECT_TRUE(waitUntil([&] {
        return session.screenshot().pixelColor(inMenu) == page.pixelColor(inMenu);
    })) << "the menu closed";
    ASSERT_TRUE(session.click(at(centre(layout.advancedEntries[5])))); // save
    EXPECT_TRUE(waitUntil([&] { return storedEventCount(macroFile) == before + 1; }, 3000))
        << storedEventCount(macroFile) << " events, " << before << " before";
}

// The main page's import opens Qt's file dialog as a window of its own on the compositor;
// Escape from the keyboard cancels it and leaves the profile files as they were.
TEST_F(SwayE2e, TheImportDialogIsAWaylandWindowAndEscapeCancelsIt)
{
    const auto fileBytes = [&](const char* name) {
        QFile file(QString::fromStdString(session.appDir() / name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    const QByteArray config = fileBytes("config.ini");
    const auto dialogs = [&] {
        std::vector<QJsonObject> others;
        for (const QJsonObject& w : session.windows())
            if (w.value(QStringLiteral("name")).toString() != kTitle)
                others.push_back(w);
        return others;
    };
    ASSERT_TRUE(dialogs().empty());
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[14]))));
    std::vector<QJsonObject> shown;
    ASSERT_TRUE(waitUntil([&] { return !(shown = dialogs()).empty(); })) << "the file dialog";
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().value(QStringLiteral("shell")).toString(), QStringLiteral("xdg_shell"));
    ASSERT_TRUE(session.input(QStringLiteral("key %1").arg(KEY_ESC)));
    EXPECT_TRUE(waitUntil([&] { return dialogs().empty(); })) << "the dialog is gone";
    EXPECT_TRUE(session.windowRect(kTitle).has_value());
    EXPECT_EQ(fileBytes("config.ini"), config);
    // The window goes on: the page still saves.
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[0]))));
    EXPECT_TRUE(saved("K4", "17")) << savedValue("K4");
}

// The stored macros of a macro file; nothing when it cannot be read.
std::optional<std::vector<MacroRecord>> storedMacros(const fs::path& file)
{
    MacroTable table;
    RecordingWindowPort silent;
    if (!loadMacroFile(table, file, silent))
        return std::nullopt;
    std::vector<MacroRecord> records;
    for (int slot = 0; slot < table.macroCount(); ++slot)
        records.push_back(table.record(slot));
    return records;
}

// Keys typed into the window while recording, on a keyboard whose keymap is not the desktop's
// usual one (a French layout: the keys left of the top row write A and Z): the macro holds the
// letters as typed, not the keys' places on a US keyboard.
TEST_F(SwayE2e, RecordingTakesTheKeysAsTyped)
{
    const fs::path macroFile = session.appDir() / "Macro.dat";
    const auto before = storedMacros(macroFile);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[10])))); // the advanced page
    ASSERT_TRUE(session.input(QStringLiteral("layout fr")));
    const QPoint record = at(centre(layout.advancedEntries[4]));
    ASSERT_TRUE(session.click(record));
    for (int key : {KEY_Q, KEY_W})
        ASSERT_TRUE(session.input(QStringLiteral("key %1").arg(key)));
    ASSERT_TRUE(session.click(record));                                // stop
    ASSERT_TRUE(session.click(at(centre(layout.advancedEntries[5])))); // save
    std::optional<std::size_t> changed;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = storedMacros(macroFile);
            if (!now || now->size() != before->size())
                return false;
            for (std::size_t slot = 0; slot < now->size(); ++slot)
                if (!((*now)[slot] == (*before)[slot]))
                    changed = slot;
            return changed.has_value();
        },
        3000))
        << "a recorded macro saved";
    const MacroRecord recorded = storedMacros(macroFile)->at(*changed);
    const std::pair<std::uint8_t, std::uint8_t> expected[] = {{'A', MacroEvent::kPress},
                                                              {'A', MacroEvent::kRelease},
                                                              {'Z', MacroEvent::kPress},
                                                              {'Z', MacroEvent::kRelease}};
    ASSERT_EQ(recorded.eventCount, std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(recorded.event(k).code, expected[k].first) << k;
        EXPECT_EQ(recorded.event(k).action, expected[k].second) << k;
    }
}

TEST_F(SwayE2e, TheDesktopShowsWhereTheShapeIsCut)
{
    ASSERT_FALSE(mainMask.isNull());
    // The window's top left corner is cut (light in the mask), its middle kept.
    const QPoint cut(1, 1);
    const QPoint kept(mainMask.width() / 2, mainMask.height() / 2);
    ASSERT_GT(qGray(mainMask.pixel(cut)), 100);
    ASSERT_LT(qGray(mainMask.pixel(kept)), 100);
    const QImage screen = session.screenshot();
    const QColor desktopColour(0xFF, 0x00, 0xFF);
    EXPECT_EQ(screen.pixelColor(at(cut)), desktopColour);
    EXPECT_NE(screen.pixelColor(at(kept)), desktopColour);
}

TEST_F(SwayE2e, HiddenIntoTheBarAndActivateBringsTheWindowBack)
{
    // The hide entry: the icon goes to swaybar's notification area, the window away.
    ASSERT_TRUE(session.click(at(centre(layout.mainEntries[13]))));
    ASSERT_TRUE(waitUntil([&] { return !session.windowRect(kTitle).has_value(); }));
    // The icon as the bar's watcher knows it: a bus name, with the object's path or not.
    const auto registeredItems = [&] {
        return QString::fromUtf8(
            session.output(QStringLiteral("dbus-send"),
                           {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                            QStringLiteral("--dest=org.kde.StatusNotifierWatcher"),
                            QStringLiteral("/StatusNotifierWatcher"),
                            QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                            QStringLiteral("string:org.kde.StatusNotifierWatcher"),
                            QStringLiteral("string:RegisteredStatusNotifierItems")}));
    };
    QString item;
    ASSERT_TRUE(waitUntil([&] {
        const QStringList words = registeredItems().split(QLatin1Char('"'));
        for (qsizetype i = 1; i < words.size(); i += 2)
            item = words[i];
        return !item.isEmpty();
    })) << "the icon registered with the bar: "
        << registeredItems().toStdString();
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    // What the bar sends for a click on the icon.
    session.output(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                    QStringLiteral("--dest=") + service, path,
                    QStringLiteral("org.kde.StatusNotifierItem.Activate"),
                    QStringLiteral("int32:5"), QStringLiteral("int32:5")});
    EXPECT_TRUE(waitUntil([&] { return session.windowRect(kTitle).has_value(); }));
}

} // namespace
} // namespace virevur::test
