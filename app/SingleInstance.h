#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace virevur
{

// The single-instance guard of `ZERA_VidurApp`: a lock file in the user's own folder and a local
// socket named "ZERA_VidurApp" in the same folder. The first start holds both; a later start
// finds the lock held by a live process, asks the first to restore its window and reports that
// it must end. When the lock cannot be used at all (a folder that cannot be written), the socket
// alone decides: the program starts unless an instance answers on it. The socket is a plain
// local stream socket: the program links no network library for it, which its start-up would
// pay for.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kName = "ZERA_VidurApp";

    // folder: where the lock file and the socket live (defaultFolder() when empty).
    explicit SingleInstance(QString folder = QString(), QObject* parent = nullptr);

    // The session's runtime folder ($XDG_RUNTIME_DIR) when it is set and fit for use, else
    // "virevur" in the user's cache folder (~/.cache): never a folder shared by all users.
    static QString defaultFolder();
    QString folder() const { return m_folder; }
    ~SingleInstance() override;

    // true when this process is the first, or when no other instance can be told apart; false
    // after the running one was asked to restore its window (whether or not it could be reached
    // while it holds the lock). Creates the folder (closed to others) when it is missing.
    // Window thread.
    bool acquire();

    // Runs on the window thread of the first instance each time a later start asks.
    std::function<void()> onRestoreRequested;

private:
    void acceptClients();
    void readClient(int client);
    void closeClient(int client);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QByteArray m_socketPath; // the file of the listening socket, once bound
    int m_server = -1;
    std::unique_ptr<QSocketNotifier> m_serverNotifier;
    std::map<int, std::unique_ptr<QSocketNotifier>> m_clients;
};

} // namespace virevur
