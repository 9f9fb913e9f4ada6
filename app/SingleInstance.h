#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace virevur
{

// The single-instance guard of `ZERA_VidurApp`: a lock file in the user's runtime folder and a
// local socket named "ZERA_VidurApp" in the same folder. The first start holds both; a later
// start finds the lock taken, asks the first to restore its window and reports that it must end.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kName = "ZERA_VidurApp";

    // folder: where the lock file and the socket live (the runtime folder by default).
    explicit SingleInstance(QString folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // true when this process is the first; false after the running one was asked to restore its
    // window (whether or not it could be reached). Window thread.
    bool acquire();

    // Runs on the window thread of the first instance each time a later start asks.
    std::function<void()> onRestoreRequested;

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace virevur
