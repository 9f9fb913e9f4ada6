// virevur-demo: the program on a simulated mouse, with a window that plays the mouse.
//   virevur-demo                    runs the program and the mouse's control window
//   virevur-demo --screenshots DIR  saves the three pages, the macro editor's context menu, the
//                                   function picker, the left-button warning, the about box and
//                                   the tray menu as DIR/*.png and ends
//   virevur-demo --first-paint      ends as soon as the window has been painted once (timing)
//   virevur-demo --scripted         no control window; plays the mouse and the tray by commands
//                                   on standard input (idle measurements)
//   --input=uinput|xtest|none       the synthetic-input adapter (default: XTest, on the display
//                                   the demo shows on; VIREVUR_INPUT does the same)
#include "app/DemoControls.h"
#include "app/ProgramRuntime.h"
#include "app/SingleInstance.h"
#include "platform/CommandLine.h"
#include "platform/ProcessPaths.h"
#include "platform/fake/SimulatedMouse.h"
#include "platform/linux/LinuxInputSynth.h"
#include "platform/linux/LinuxShell.h"
#include "ui/AboutDlg.h"
#include "ui/MacroEditorPage.h"
#include "ui/Translations.h"
#include "ui/WarningDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace virevur;

namespace
{

const ProgramUsage kUsage{"virevur-demo", R"(Usage: virevur-demo [OPTION]...
Run Virevur on a simulated mouse, with a second window that plays the mouse: its
buttons click the mouse's buttons, unplug and plug it in, and its log shows every
configuration report the program sent. Uses the same data files as virevur.

      --screenshots DIR  save the three pages and the macro editor's context menu
                           as DIR/page-*.png and exit
      --first-paint      exit as soon as the window has been painted once
      --scripted         show no control window; take commands on standard input,
                           one a line: activate (the activation click, answered
                           by "engaged" once the program has taken it), hide (into
                           the tray), show, quit; each but quit is answered on
                           standard output
      --input=NAME       carry out key presses through NAME: uinput, xtest or none
                           (default: xtest, on the display the demo shows on; also
                           chosen by VIREVUR_INPUT)
      --lang=LANG        speak LANG: zh (Chinese), en (English) or auto (the
                           desktop's language; default, also set by the key
                           Language of section [Desktop] in config.ini)
      --help             display this help and exit
      --version          output version information and exit
)"};

// The window as it is shaped on screen: pixels outside the mask are transparent.
QImage shapedWindowImage(QWidget& window)
{
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = window.mask();
    if (!shape.isEmpty()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!shape.contains(QPoint(x, y)))
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return image;
}

// Several windows as they lie on the screen, on a transparent background.
QImage composeWindows(const std::vector<QWidget*>& windows)
{
    QRect area;
    for (QWidget* w : windows)
        area |= w->geometry();
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (QWidget* w : windows)
        painter.drawImage(w->pos() - area.topLeft(), shapedWindowImage(*w));
    return image;
}

void settle(int milliseconds)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The main picker below K4's label with the shortcut group open, the left-button warning at
// K1's label, and the about box.
bool saveDialogScreenshots(Program& program, const QDir& folder)
{
    ZERA_VidurDlg& window = program.window();
    const auto& main = program.layout().mainEntries;
    const SkinEntry& k4 = main[20];
    PointerController& pointer = window.pointer();
    pointer.pointerMoved(k4.x + k4.width / 2, k4.y + k4.height / 2);
    pointer.leftButtonPressed(k4.x + k4.width / 2, k4.y + k4.height / 2);
    pointer.leftButtonReleased();
    bool saved = false;
    if (CMenuDlg* menu = window.pickers().mainPicker()) {
        const int h = menu->controller().geometry().itemHeight;
        menu->pointerMoved(QPoint(menu->width() / 2, 9 * h + h / 2));
        if (CSubMenuDlg* sub = menu->subPicker()) {
            sub->pointerMoved(QPoint(sub->width() / 2, 2 * h + h / 2));
            settle(100);
            saved = composeWindows({&window, menu, sub}).save(folder.filePath("picker.png"));
        }
    }
    window.pickers().close();
    pointer.pointerMoved(-1, -1);

    const SkinEntry& k1 = main[17];
    auto warning =
        window.pickers().createWarning(window.mapToGlobal(QPoint(k1.x, k1.y + k1.height)));
    warning->show();
    settle(100);
    saved = composeWindows({&window, warning.get()}).save(folder.filePath("warning.png")) && saved;
    warning.reset();

    CAboutDlg about(&window);
    about.show();
    settle(100);
    saved = about.grab().save(folder.filePath("about.png")) && saved;
    return saved;
}

// The macro editor with the event list's context menu open on a line, its insert-after entry
// and the left button's entry highlighted, as after a right-click and two moves.
bool saveEventMenuScreenshot(ProgramRuntime& runtime, const QString& folder)
{
    ZERA_VidurDlg& window = runtime.program().window();
    window.pointer().goToAdvancedPage();
    settle(200);
    CEditableListBox* list = runtime.macroEditorPage().eventList();
    QMenu* popup = runtime.program().eventMenu().subMenu(0);
    if (!list || list->count() < 4 || !popup)
        return false;
    const QRect line = list->visualItemRect(list->item(3));
    const QPoint at = list->viewport()->mapToGlobal(QPoint(line.left() + 40, line.center().y()));
    runtime.macroEditor().prepareEventMenu(at.x(), at.y());
    popup->popup(at);
    QAction* insertAfter = popup->actions().value(1);
    QMenu* buttons = insertAfter ? insertAfter->menu() : nullptr;
    if (!buttons)
        return false;
    popup->setActiveAction(insertAfter);
    buttons->popup(popup->mapToGlobal(popup->actionGeometry(insertAfter).topRight()));
    buttons->setActiveAction(buttons->actions().value(0));
    settle(200);

    QImage image = shapedWindowImage(window);
    {
        QPainter painter(&image);
        for (QMenu* menu : {popup, buttons})
            painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    buttons->hide();
    popup->hide();
    window.pointer().goToMainPage();
    return image.save(QDir(folder).filePath(QStringLiteral("page-advanced-menu.png")));
}

// The tray menu as the program draws it (where the notification area leaves the menu to the
// program), its first item highlighted as under the pointer.
bool saveTrayMenuScreenshot(Program& program, const QString& folder)
{
    QMenu* popup = program.trayMenu().subMenu(0);
    if (!popup)
        return false;
    popup->popup(program.window().mapToGlobal(QPoint(40, 40)));
    popup->setActiveAction(popup->actions().value(0));
    settle(200);
    const bool saved = popup->grab().save(QDir(folder).filePath(QStringLiteral("tray-menu.png")));
    popup->hide();
    return saved;
}

bool saveScreenshots(Program& program, const QString& folder)
{
    QDir().mkpath(folder);
    ZERA_VidurDlg& window = program.window();
    PointerController& pointer = window.pointer();
    const struct {
        const char* name;
        void (PointerController::*go)();
    } pages[] = {{"page-main.png", &PointerController::goToMainPage},
                 {"page-advanced.png", &PointerController::goToAdvancedPage},
                 {"page-color.png", &PointerController::goToColorPage}};
    bool saved = true;
    for (const auto& page : pages) {
        (pointer.*page.go)();
        // Show the activation prompt in its phase with the button number.
        QElapsedTimer wait;
        wait.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        while (!program.flags().blinkOn && wait.elapsed() < 2000);
        const QImage image = shapedWindowImage(window);
        saved = image.save(QDir(folder).filePath(QString::fromLatin1(page.name))) && saved;
    }
    pointer.goToMainPage();
    return saveDialogScreenshots(program, QDir(folder)) && saved;
}

// The demo driven by commands on standard input, for measurements of the idle program: nothing
// of the demo itself runs between commands (no control window, no log timer), so what wakes the
// process is the program's own doing.
class ScriptedSession
{
public:
    ScriptedSession(SimulatedMouse& mouse, std::function<Program&()> program)
        : m_mouse(mouse), m_program(std::move(program)),
          m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readCommands(); });
        // Only while an activation is awaited: the program tells no one when it is engaged.
        m_engagedPoll.setInterval(10);
        QObject::connect(&m_engagedPoll, &QTimer::timeout, [this] {
            if (!m_program().flags().driverEngaged.load())
                return;
            m_engagedPoll.stop();
            answer("engaged");
        });
    }

private:
    void readCommands()
    {
        char chunk[256];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            m_input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        m_pending.append(chunk, static_cast<std::size_t>(count));
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            const std::string command = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            run(command);
        }
    }

    void run(const std::string& command)
    {
        Program& program = m_program();
        if (command == "activate") {
            m_mouse.sendInputReport({SimulatedMouse::kInputReportId, 0});
            m_engagedPoll.start();
        } else if (command == "hide") {
            program.addTrayIcon();
            // Where the desktop has no notification area the window only minimises; the
            // measurement wants the window out of sight as in the tray.
            if (!program.isHidden())
                program.window().hide();
            answer("hidden");
        } else if (command == "show") {
            program.restoreWindow();
            answer("shown");
        } else if (command == "quit") {
            QCoreApplication::exit(0);
        } else {
            answer("unknown command");
        }
    }

    static void answer(const char* text)
    {
        std::fputs(text, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    SimulatedMouse& m_mouse;
    std::function<Program&()> m_program;
    QSocketNotifier m_input;
    QTimer m_engagedPoll;
    std::string m_pending;
};

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = answerStandardOption(argc, argv, kUsage, std::cout))
        return *status;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of the arguments; the rest must be ours.
    QStringList arguments = app.arguments();
    std::optional<LanguageSetting> languageOption;
    if (QString bad; !takeLanguageOption(arguments, languageOption, bad)) {
        std::cerr << "virevur-demo: " << bad.toStdString()
                  << ": the language is one of auto, zh and en\n"
                  << "Try 'virevur-demo --help' for more information.\n";
        return kUsageExitStatus;
    }
    QString screenshotFolder;
    bool firstPaint = false;
    bool scripted = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--first-paint")) {
            firstPaint = true;
        } else if (arguments[i] == QLatin1String("--scripted")) {
            scripted = true;
        } else if (arguments[i] == QLatin1String("--screenshots") && i + 1 < arguments.size()) {
            screenshotFolder = arguments[++i];
        } else if (arguments[i] == QLatin1String("--input") && i + 1 < arguments.size()) {
            ++i; // the adapter's name, read with the option below
        } else if (!arguments[i].startsWith(QLatin1String("--input="))) {
            printUnrecognized(std::cerr, kUsage.name, arguments[i].toStdString());
            return kUsageExitStatus;
        }
    }
    const bool screenshots = !screenshotFolder.isEmpty();

    SingleInstance guard;
    if (!screenshots && !firstPaint && !scripted && !guard.acquire())
        return 0;

    SimulatedMouse mouse;
    OpenedInputSynth input = openInputSynthForProgram(
        "virevur-demo", argc, argv, std::cerr, ForcedInputAdapter{InputAdapter::xtest, "the demo"});
    LinuxShell shell;
    // The control window only where it shows: timing and scripted runs measure the program.
    std::optional<DemoControls> controls;
    if (!firstPaint && !scripted)
        controls.emplace(mouse);
    // A Wayland compositor places each window itself (sway centres a floating one and tiles
    // the rest over the whole screen), so a second window would cover the program's labels:
    // there the controls go inside the program's window, beside its page, while it runs.
    const bool controlsInsideWindow =
        controls && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    // Unplugging ends the program, as it does with the real mouse; the demo then waits with its
    // control window, and replugging starts the program again. Every run's objects stay alive
    // until the process ends, since their worker threads are never joined.
    ProgramPaths paths = programPathsForProcess();
    const UiLanguage language = programLanguage(languageOption, paths.configPath);
    installTranslators(app, language);
    paths.skinsDir = skinsDirForLanguage(paths, language);
    std::vector<std::unique_ptr<ProgramRuntime>> runs;
    std::function<bool()> startProgram;
    startProgram = [&]() -> bool {
        runs.push_back(std::make_unique<ProgramRuntime>(mouse, paths, *input.adapter, shell));
        ProgramRuntime& runtime = *runs.back();
        ZERA_VidurDlg& window = runtime.program().window();
        if (controlsInsideWindow)
            window.setSidePanel(&*controls);
        // After an unplug the ended window stays gone until Replug starts a new run.
        guard.onRestoreRequested = [&runtime](const QByteArray& token) {
            runtime.program().restoreWindow(token);
        };
        if (firstPaint) {
            window.hooks.painted = [] {
                std::fflush(nullptr);
                std::_Exit(0);
            };
        }
        runtime.program().services().programEnded = [&runtime, &mouse, &controls,
                                                     controlsInsideWindow] {
            if (runtime.program().closeSequenceRan() || mouse.plugged() || !controls) {
                QCoreApplication::exit(0);
                return;
            }
            controls->noteProgramEnded();
            if (controlsInsideWindow) {
                // The ended window goes: the controls stay, in a window of their own, for
                // Replug.
                runtime.program().window().setSidePanel(nullptr);
                controls->show();
            }
        };
        return runtime.initialise();
    };
    if (controls) {
        controls->onReplug = [&] {
            // A running program rescans on its own; only an ended one is started again.
            if (runs.empty() || runs.back()->program().ended())
                startProgram();
        };
        controls->onClosed = [&] {
            // Without the program's window there is nothing left to show.
            if (runs.back()->program().ended())
                QCoreApplication::exit(0);
        };
    }

    if (!startProgram()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int code = 0;
    if (screenshots) {
        const bool pages = saveScreenshots(runs.back()->program(), screenshotFolder);
        const bool menus = saveEventMenuScreenshot(*runs.back(), screenshotFolder) &&
                           saveTrayMenuScreenshot(runs.back()->program(), screenshotFolder);
        code = pages && menus ? 0 : 1;
    } else if (firstPaint) {
        code = app.exec();
    } else if (scripted) {
        ScriptedSession session(mouse, [&runs]() -> Program& { return runs.back()->program(); });
        code = app.exec();
    } else {
        if (!controlsInsideWindow) {
            const QRect frame = runs.back()->program().window().geometry();
            controls->move(frame.right() + 20, frame.top());
            controls->show();
        }
        code = app.exec();
    }
    input.adapter->close();
    std::fflush(nullptr);
    std::_Exit(code);
}
