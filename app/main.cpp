// virevur: the configuration tool and background companion of the mouse.
#include "app/ProgramRuntime.h"
#include "app/SingleInstance.h"
#include "platform/linux/LinuxHid.h"
#include "platform/linux/LinuxInputSynth.h"
#include "platform/linux/LinuxShell.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <iostream>

using namespace virevur;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends through its close sequence or an unplug, never because its last window
    // closed: hidden in the tray it shows none.
    app.setQuitOnLastWindowClosed(false);

    SingleInstance guard;
    if (!guard.acquire())
        return 0; // the running instance restores its window

    LinuxHidBackend hid;
    // uinput, XTest or none; --input=uinput|xtest|none or VIREVUR_INPUT forces one.
    OpenedInputSynth input = openInputSynthForProgram("virevur", argc, argv, std::cerr);
    LinuxShell shell;
    ProgramRuntime runtime(hid, QCoreApplication::applicationDirPath().toStdString(),
                           *input.adapter, shell);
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
    if (runtime.initialise())
        code = app.exec();
    // The driver and animation threads end with the process, never joined: some sit in a
    // blocking read of the mouse that only the end of the process interrupts. The input
    // adapter gives back what it borrowed from the desktop; the driver may still call it.
    input.adapter->close();
    std::fflush(nullptr);
    std::_Exit(code);
}
