// virevur: the configuration tool and background companion of the mouse.
#include "app/ProgramRuntime.h"
#include "app/SingleInstance.h"
#include "platform/CommandLine.h"
#include "platform/ProcessPaths.h"
#include "platform/linux/LinuxHid.h"
#include "platform/linux/LinuxInputSynth.h"
#include "platform/linux/LinuxShell.h"
#include "ui/Translations.h"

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

      --hidden        start with the window hidden: in the tray, or minimised where
                        the desktop has no tray (the autostart entry passes this)
      --input=NAME    carry out key presses through NAME: uinput, xtest or none
                        (default: uinput when /dev/uinput can be written, else
                        xtest; also chosen by VIREVUR_INPUT)
      --lang=LANG     speak LANG: zh (Chinese), en (English) or auto (the
                        desktop's language; default, also set by the key
                        Language of section [Desktop] in config.ini)
      --help          display this help and exit
      --version       output version information and exit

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
    // The program ends through its close sequence or an unplug, never because its last window
    // closed: hidden in the tray it shows none.
    app.setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of the arguments; the rest must be ours.
    WindowStart start = WindowStart::Shown;
    QStringList arguments = app.arguments();
    std::optional<LanguageSetting> languageOption;
    if (QString bad; !takeLanguageOption(arguments, languageOption, bad)) {
        std::cerr << "virevur: " << bad.toStdString()
                  << ": the language is one of auto, zh and en\n"
                  << "Try 'virevur --help' for more information.\n";
        return kUsageExitStatus;
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--hidden")) {
            start = WindowStart::Hidden;
        } else if (arguments[i] == QLatin1String("--input") && i + 1 < arguments.size()) {
            ++i; // the adapter's name, read with the option below
        } else if (!arguments[i].startsWith(QLatin1String("--input="))) {
            printUnrecognized(std::cerr, kUsage.name, arguments[i].toStdString());
            return kUsageExitStatus;
        }
    }

    SingleInstance guard;
    if (!guard.acquire())
        return 0; // the running instance restores its window

    LinuxHidBackend hid;
    // uinput, XTest or none; --input=uinput|xtest|none or VIREVUR_INPUT forces one.
    OpenedInputSynth input = openInputSynthForProgram("virevur", argc, argv, std::cerr);
    LinuxShell shell;
    ProgramPaths paths = programPathsForProcess();
    const UiLanguage language = programLanguage(languageOption, paths.configPath);
    installTranslators(app, language);
    paths.skinsDir = skinsDirForLanguage(paths, language);
    ProgramRuntime runtime(hid, paths, *input.adapter, shell);
    Program& program = runtime.program();
    guard.onRestoreRequested = [&program](const QByteArray& token) {
        program.restoreWindow(token);
    };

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
    // blocking read of the mouse that only the end of the process interrupts. The input
    // adapter gives back what it borrowed from the desktop; the driver may still call it.
    input.adapter->close();
    std::fflush(nullptr);
    std::_Exit(code);
}
