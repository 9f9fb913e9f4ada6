#pragma once

// Helpers of the tests that run the program's Qt parts: a copy of the program folder the build
// lays out, and waiting for a condition while the event loop runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>

namespace virevur::test
{

// Copies config.ini, Macro.dat and the skins folder of the build's program folder, so a test can
// change them without touching the build.
inline bool copyProgramFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const char* name : {"config.ini", "Macro.dat"})
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
            return false;
    QDir().mkpath(QDir(to).filePath("skins"));
    const QDir skins(source.filePath("skins"));
    for (const QString& name : skins.entryList(QDir::Files))
        if (!QFile::copy(skins.filePath(name), QDir(to).filePath("skins/" + name)))
            return false;
    return true;
}

// Runs the event loop until the condition holds or the time is up; returns the condition.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace virevur::test
