#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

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
const QByteArray kRestoreRequest = QByteArrayLiteral("restore");
// A request is one line: "restore", then a space and the activation token when there is one.
constexpr qsizetype kLongestRequest = 4096;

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

// Asks the instance listening at socketPath to restore its window, passing on the activation
// token the desktop gave this start; false when none answers.
bool askToRestore(const QByteArray& socketPath, const QByteArray& activationToken)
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
        QByteArray request = kRestoreRequest;
        if (!activationToken.isEmpty())
            request += ' ' + activationToken;
        request += '\n';
        // A short line fits in any socket's buffer; a peer gone meanwhile must not raise SIGPIPE.
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL);
    }
    ::close(fd);
    return connected;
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

SingleInstance::~SingleInstance()
{
    for (auto& [client, state] : m_clients) {
        state.notifier.reset();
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
        if (askToRestore(QFile::encodeName(socketPath), activationTokenOfThisStart()) ||
            heldByAnother)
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
        m_clients[client].notifier = std::move(notifier);
    }
}

void SingleInstance::readClient(int client)
{
    const auto found = m_clients.find(client);
    if (found == m_clients.end())
        return;
    QByteArray& pending = found->second.pending;
    char chunk[256];
    ssize_t count;
    while ((count = ::read(client, chunk, sizeof chunk)) > 0)
        pending.append(chunk, count);
    const bool ended = count == 0 || (errno != EAGAIN && errno != EINTR);

    // A line may come in pieces; take the whole ones.
    std::vector<QByteArray> tokens;
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
        const QByteArray line = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        if (const auto token = parseRequest(line))
            tokens.push_back(*token);
    }
    // One that never ends is cut off.
    if (ended || pending.size() > kLongestRequest)
        closeClient(client);
    if (onRestoreRequested)
        for (const QByteArray& token : tokens)
            onRestoreRequested(token);
}

void SingleInstance::closeClient(int client)
{
    const auto found = m_clients.find(client);
    if (found == m_clients.end())
        return;
    // Called from the notifier's own signal: it goes once that has returned.
    found->second.notifier->setEnabled(false);
    found->second.notifier.release()->deleteLater();
    m_clients.erase(found);
    ::close(client);
}

} // namespace virevur
