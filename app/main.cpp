// virevur: the configuration tool and background companion of the mouse.
#include "app/ProgramRuntime.h"
#include "app/SingleInstance.h"
#include "platform/CommandLine.h"
#include "platform/linux/LinuxHid.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/ProcessPaths.h"
#include "platform/linux/X11InputSynth.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <iostream>

using namespace virevur;

namespace
{

const ProgramUsage kUsage{"virevur", R"(Usage: virevur [OPTION]...
Configure the Virevur mouse and carry out the software functions of its buttons.
Without the mouse attached it asks for it and ends.

      --hidden     start with the window hidden: in the tray, or minimised where
                     the desktop has no tray (the autostart entry passes this)
      --help       display this help and exit
      --version    output version information and exit

Qt's own options, such as -platform NAME or -display DISPLAY, are taken as well.

Files: config.ini, Macro.dat and the skins folder beside the program when its
folder holds the skins and can be written (a portable copy); otherwise
config.ini and Macro.dat in $XDG_CONFIG_HOME/virevur (~/.config/virevur), copied
there from the installed defaults on the first start, and the installed skins
unless that folder holds a skins folder of its own. 'virevurctl paths' shows them.
)"};

} // namespace

int main(int argc, char** argv)
{
    // Before Qt connects to the display, so that both work without one.
    if (const auto status = answerStandardOption(argc, argv, kUsage, std::cout))
        return *status;
    QApplication app(argc, argv);
    // Qt has taken its own options out of the arguments; the rest must be ours.
    WindowStart start = WindowStart::Shown;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument != QLatin1String("--hidden")) {
            printUnrecognized(std::cerr, kUsage.name, argument.toStdString());
            return kUsageExitStatus;
        }
        start = WindowStart::Hidden;
    }

    SingleInstance guard;
    if (!guard.acquire())
        return 0; // the running instance restores its window

    LinuxHidBackend hid;
    X11InputSynth input;
    LinuxShell shell;
    ProgramRuntime runtime(hid, programPathsForProcess(), input, shell);
    Program& program = runtime.program();
    guard.onRestoreRequested = [&program] { program.restoreWindow(); };

    // Hot-plug events reach the program on this (the window) thread.
    std::unique_ptr<QSocketNotifier> hotPlug;
    if (hid.eventFd() >= 0) {
        hotPlug = std::make_unique<QSocketNotifier>(hid.eventFd(), QSocketNotifier::Read);
        QObject::connect(hotPlug.get(), &QSocketNotifier::activated,
                         [&hid] { hid.dispatchPendingEvents(); });
    }

    int code = 0;
    if (runtime.initialise(start))
        code = app.exec();
    // The driver and animation threads end with the process, never joined: some sit in a
    // blocking read of the mouse that only the end of the process interrupts.
    std::fflush(nullptr);
    std::_Exit(code);
}
