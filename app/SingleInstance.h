#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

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

    // Runs on the window thread of the first instance each time a later start asks, with the
    // activation token the desktop gave that start (empty when it had none): the window may
    // take the focus with it where the compositor lets only such a token raise a window.
    std::function<void(const QByteArray& activationToken)> onRestoreRequested;

    // The token of this start ($XDG_ACTIVATION_TOKEN), empty when none or not a well-formed
    // one.
    static QByteArray activationTokenOfThisStart();
    static bool isActivationToken(const QByteArray& token);
    // A line of the socket (without its end): the token of a restore request (empty for none),
    // or nothing for a line that is no request.
    static std::optional<QByteArray> parseRequest(const QByteArray& line);

private:
    void acceptClients();
    void readClient(int client);
    void closeClient(int client);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QByteArray m_socketPath; // the file of the listening socket, once bound
    int m_server = -1;
    std::unique_ptr<QSocketNotifier> m_serverNotifier;
    struct Client {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray pending; // what came of a request line that has not ended yet
    };
    std::map<int, Client> m_clients;
};

} // namespace virevur
