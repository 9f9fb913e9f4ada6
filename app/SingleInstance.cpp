#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace virevur
{

namespace
{
constexpr int kConnectTimeoutMs = 1000;
const QByteArray kRestoreRequest = QByteArrayLiteral("restore\n");

// Asks the instance listening at socketPath to restore its window; false when none answers.
bool askToRestore(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kRestoreRequest);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}
} // namespace

QString SingleInstance::defaultFolder()
{
    // The session's runtime folder, when the session has one and Qt finds it fit (owned by us,
    // closed to others). Qt's own fallback is a folder under the shared temporary folder, which
    // another user could have made first; ours is in the home folder.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() &&
            QFileInfo(runtime) == QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")))
            return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/virevur");
}

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (!QFileInfo::exists(m_folder)) {
        const QFileInfo info(m_folder);
        QDir().mkpath(info.path());
        QDir().mkdir(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString socketPath = QDir(m_folder).filePath(QString::fromLatin1(kName));
    m_lock = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    // A lock left by a process that no longer runs is taken over (QLockFile checks the PID).
    if (!m_lock->tryLock(0)) {
        // Only a lock held by a live process means another instance. Any other failure (a
        // folder we cannot write, a full disk) must not keep the program from starting: then
        // only an instance answering on the socket counts.
        const bool heldByAnother = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (askToRestore(socketPath) || heldByAnother)
            return false;
    }

    // The socket is ours: one still there is a leftover of a crashed run (we hold the lock, or
    // nobody answered on it).
    QLocalServer::removeServer(socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().contains('r') && onRestoreRequested)
                    onRestoreRequested();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    m_server->listen(socketPath);
    return true;
}

} // namespace virevur
