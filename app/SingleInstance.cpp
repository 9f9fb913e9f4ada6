#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#include <algorithm>

namespace virevur
{

namespace
{
constexpr int kConnectTimeoutMs = 1000;
const QByteArray kRestoreRequest = QByteArrayLiteral("restore");
// A request is one line: "restore", then a space and the activation token when there is one.
constexpr qsizetype kLongestRequest = 4096;

// Asks the instance listening at socketPath to restore its window, passing on the activation
// token the desktop gave this start; false when none answers.
bool askToRestore(const QString& socketPath, const QByteArray& activationToken)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray request = kRestoreRequest;
    if (!activationToken.isEmpty())
        request += ' ' + activationToken;
    socket.write(request + '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}
} // namespace

QByteArray SingleInstance::activationTokenOfThisStart()
{
    // Set by a Wayland launcher (xdg-activation) for the program it starts.
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    return isActivationToken(token) ? token : QByteArray();
}

bool SingleInstance::isActivationToken(const QByteArray& token)
{
    // Printable ASCII without spaces, as the desktops make them; anything else is nobody's.
    return !token.isEmpty() && token.size() <= 1024 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::optional<QByteArray> SingleInstance::parseRequest(const QByteArray& line)
{
    if (line == kRestoreRequest)
        return QByteArray();
    if (!line.startsWith(kRestoreRequest + ' '))
        return std::nullopt;
    const QByteArray token = line.mid(kRestoreRequest.size() + 1);
    // A malformed token still restores; only the token is dropped.
    return isActivationToken(token) ? token : QByteArray();
}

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
        if (askToRestore(socketPath, activationTokenOfThisStart()) || heldByAnother)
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
                // A line may come in pieces; one that never ends is cut off.
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine(kLongestRequest).trimmed();
                    if (const auto token = parseRequest(line); token && onRestoreRequested)
                        onRestoreRequested(*token);
                }
                if (client->bytesAvailable() > kLongestRequest)
                    client->abort();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    m_server->listen(socketPath);
    return true;
}

} // namespace virevur
