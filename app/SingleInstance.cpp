#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace virevur
{

namespace
{
constexpr int kConnectTimeoutMs = 1000;
constexpr int kConnectRetryMs = 10;
constexpr char kRestoreRequest[] = "restore\n";

// The address of the socket file at path; false when the path does not fit one.
bool socketAddress(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Asks the instance listening at socketPath to restore its window; false when none answers.
bool askToRestore(const QByteArray& socketPath)
{
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return false;
    const int fd = newSocket();
    if (fd < 0)
        return false;
    // A listener whose queue is full refuses for the moment (EAGAIN); it gets a second.
    bool connected = false;
    for (int waited = 0; !connected && waited <= kConnectTimeoutMs; waited += kConnectRetryMs) {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (connected || errno != EAGAIN)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
    }
    if (connected) {
        // A few bytes fit in any socket's buffer; a peer gone meanwhile must not raise SIGPIPE.
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, kRestoreRequest, sizeof kRestoreRequest - 1, MSG_NOSIGNAL);
    }
    ::close(fd);
    return connected;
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

SingleInstance::~SingleInstance()
{
    for (auto& [client, notifier] : m_clients) {
        notifier.reset();
        ::close(client);
    }
    m_clients.clear();
    if (m_server >= 0) {
        m_serverNotifier.reset();
        ::close(m_server);
        ::unlink(m_socketPath.constData());
    }
}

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
        if (askToRestore(QFile::encodeName(socketPath)) || heldByAnother)
            return false;
    }

    // The socket is ours: one still there is a leftover of a crashed run (we hold the lock, or
    // nobody answered on it). Without a socket (a path too long for one, a folder we cannot
    // write) the program still starts; later starts then find the lock only.
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address;
    if (!socketAddress(path, address))
        return true;
    ::unlink(address.sun_path);
    const int server = newSocket();
    if (server < 0)
        return true;
    // Only the user may connect: the socket file is the user's alone (its folder is as well).
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(server, SOMAXCONN) != 0) {
        ::close(server);
        return true;
    }
    m_server = server;
    m_socketPath = path;
    m_serverNotifier = std::make_unique<QSocketNotifier>(server, QSocketNotifier::Read);
    connect(m_serverNotifier.get(), &QSocketNotifier::activated, this,
            &SingleInstance::acceptClients);
    return true;
}

void SingleInstance::acceptClients()
{
    for (int client;
         (client = ::accept4(m_server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        auto notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this,
                [this, client] { readClient(client); });
        m_clients[client] = std::move(notifier);
    }
}

void SingleInstance::readClient(int client)
{
    char chunk[64];
    bool restore = false;
    ssize_t count;
    while ((count = ::read(client, chunk, sizeof chunk)) > 0)
        restore = restore || std::memchr(chunk, 'r', std::size_t(count)) != nullptr;
    const bool ended = count == 0 || (errno != EAGAIN && errno != EINTR);
    if (ended)
        closeClient(client);
    if (restore && onRestoreRequested)
        onRestoreRequested();
}

void SingleInstance::closeClient(int client)
{
    const auto found = m_clients.find(client);
    if (found == m_clients.end())
        return;
    // Called from the notifier's own signal: it goes once that has returned.
    found->second->setEnabled(false);
    found->second.release()->deleteLater();
    m_clients.erase(found);
    ::close(client);
}

} // namespace virevur
