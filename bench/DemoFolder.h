#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace virevur::bench
{

// Lays out the demo in folder as the build leaves the program's folder (the executable, the
// skins, the factory profiles and macros), so that a benchmark's runs keep their configuration
// files out of the build tree. Returns the executable's path there; empty when the demo or the
// skin has not been built. Needs VIREVUR_DEMO_PATH and VIREVUR_APP_DIR from the build.
inline QString layOutDemo(const QTemporaryDir& folder)
{
    const auto copyFolder = [](const QString& from, const QString& to) {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files)) {
            if (!QFile::copy(source.filePath(name), QDir(to).filePath(name)))
                return false;
        }
        return true;
    };
    const QString program = folder.filePath(QStringLiteral("virevur-demo"));
    const QDir appDir(QStringLiteral(VIREVUR_APP_DIR));
    if (!QFile::copy(QStringLiteral(VIREVUR_DEMO_PATH), program) ||
        !QFile::copy(appDir.filePath(QStringLiteral("config.ini")),
                     folder.filePath(QStringLiteral("config.ini"))) ||
        !QFile::copy(appDir.filePath(QStringLiteral("Macro.dat")),
                     folder.filePath(QStringLiteral("Macro.dat"))) ||
        !copyFolder(appDir.filePath(QStringLiteral("skins")),
                    folder.filePath(QStringLiteral("skins"))))
        return {};
    return program;
}

} // namespace virevur::bench
