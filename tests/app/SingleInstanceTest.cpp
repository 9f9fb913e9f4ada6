#include "app/SingleInstance.h"
#include "tests/QtTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace virevur;
using virevur::test::waitFor;

namespace
{

TEST(SingleInstance, SecondStartAsksTheFirstToRestore)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int restores = 0;
    first.onRestoreRequested = [&](const QByteArray&) { ++restores; };
    ASSERT_TRUE(first.acquire());

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.acquire());
    waitFor([&] { return restores != 0; }, 3000);
    EXPECT_EQ(restores, 1);
}

// The socket a crashed run left behind (its lock is free, nobody listens) is taken over, closed
// to other users; each later start asks once, and the socket goes with the instance.
TEST(SingleInstance, LeftoverSocketIsTakenOverAndEveryLaterStartAsksOnce)
{
    QTemporaryDir folder;
    const QByteArray socketPath =
        QFile::encodeName(QDir(folder.path()).filePath(QString::fromLatin1(SingleInstance::kName)));
    {
        const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        ASSERT_EQ(::bind(leftover, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(leftover); // the file stays, with no one listening
    }
    int restores = 0;
    {
        SingleInstance first(folder.path());
        first.onRestoreRequested = [&](const QByteArray&) { ++restores; };
        ASSERT_TRUE(first.acquire());
        struct stat info {
        };
        ASSERT_EQ(::stat(socketPath.constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(folder.path());
            EXPECT_FALSE(later.acquire());
            EXPECT_TRUE(waitFor([&] { return restores == start; }, 3000)) << start;
        }
    }
    EXPECT_EQ(restores, 2);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(socketPath)));
}

// A folder whose path is too long for a socket still holds the lock: the first start runs
// (without a socket) and a second one is told apart by the lock.
TEST(SingleInstance, FolderTooLongForASocketStillKeepsOneInstance)
{
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() < 120)
        folder += QStringLiteral("/long-folder-name");
    ASSERT_TRUE(QDir().mkpath(folder));
    SingleInstance first(folder);
    EXPECT_TRUE(first.acquire());
    SingleInstance second(folder);
    EXPECT_FALSE(second.acquire());
}

// The starting process's activation token reaches the running instance, which may raise its
// window with it; a start without one asks all the same.
TEST(SingleInstance, SecondStartPassesItsActivationToken)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    std::vector<QByteArray> tokens;
    first.onRestoreRequested = [&](const QByteArray& token) { tokens.push_back(token); };
    ASSERT_TRUE(first.acquire());

    for (const char* token : {"kwin-4711_TIME123", "", "two words"}) {
        qputenv("XDG_ACTIVATION_TOKEN", token);
        SingleInstance later(folder.path());
        EXPECT_FALSE(later.acquire());
        const std::size_t before = tokens.size();
        waitFor([&] { return tokens.size() > before; }, 3000);
    }
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(tokens, (std::vector<QByteArray>{"kwin-4711_TIME123", "", ""}));
}

TEST(SingleInstance, RequestLines)
{
    const struct {
        const char* line;
        std::optional<QByteArray> token;
    } cases[] = {
        {"restore", QByteArray()},
        {"restore abc-123", QByteArray("abc-123")},
        {"restore a\tb", QByteArray()}, // a malformed token restores without it
        {"restore ", QByteArray()},
        {"restorex", std::nullopt},
        {"", std::nullopt},
        {"quit", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleInstance::parseRequest(c.line), c.token) << c.line;
    EXPECT_FALSE(SingleInstance::isActivationToken(QByteArray(1025, 'a')));
    EXPECT_TRUE(SingleInstance::isActivationToken(QByteArray(1024, 'a')));
}

// A request may arrive in pieces, and one connection may carry several; an endless line is cut
// off without a restore.
TEST(SingleInstance, RequestsArriveInPieces)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    std::vector<QByteArray> tokens;
    first.onRestoreRequested = [&](const QByteArray& token) { tokens.push_back(token); };
    ASSERT_TRUE(first.acquire());
    const QByteArray socketPath =
        QFile::encodeName(QDir(folder.path()).filePath(QString::fromLatin1(SingleInstance::kName)));
    const auto connectRaw = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    const auto sendText = [](int fd, const QByteArray& text) {
        EXPECT_EQ(::send(fd, text.constData(), std::size_t(text.size()), MSG_NOSIGNAL),
                  ssize_t(text.size()));
    };

    const int client = connectRaw();
    sendText(client, "rest");
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(tokens.empty());
    sendText(client, "ore tok-1\nrestore\n");
    EXPECT_TRUE(waitFor([&] { return tokens.size() == 2; }, 3000));
    ::close(client);

    const int flooder = connectRaw();
    sendText(flooder, "restore " + QByteArray(8192, 'a'));
    waitFor([] { return false; }, 100);
    ::close(flooder);
    EXPECT_EQ(tokens, (std::vector<QByteArray>{"tok-1", ""}));
}

// A folder where no lock file can be made is no sign of another instance: the program starts.
// (A plain file stands where the folder should be, which stops root as well as anyone.)
TEST(SingleInstance, UnusableFolderStartsTheProgram)
{
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("runtime"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& folder : {notAFolder, notAFolder + QStringLiteral("/below")}) {
        SingleInstance guard(folder);
        EXPECT_TRUE(guard.acquire()) << folder.toStdString();
    }
}

// Sets or clears environment variables for one scope.
class ScopedEnvironment
{
public:
    void set(const char* name, const std::optional<QString>& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional(qEnvironmentVariable(name))
                                     : std::nullopt});
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first, it->second->toLocal8Bit());
            else
                qunsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QString>>> m_saved;
};

// The lock lives in the session's runtime folder when it has a fit one, else in the user's home,
// never in a folder that all users share; the fallback folder is made closed to others.
TEST(SingleInstance, LockFolderBelongsToTheUser)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnvironment environment;
    environment.set("HOME", home.path());
    environment.set("XDG_CACHE_HOME", std::nullopt);

    environment.set("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_EQ(QDir(SingleInstance::defaultFolder()), QDir(runtime.path()));

    const QString inHome = QDir(home.path()).filePath(QStringLiteral(".cache/virevur"));
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstance::defaultFolder(), inHome);
    environment.set("XDG_RUNTIME_DIR", QString());
    EXPECT_EQ(SingleInstance::defaultFolder(), inHome);
    if (::geteuid() == 0) {
        // A runtime folder owned by someone else is not fit (Qt refuses it).
        QTemporaryDir foreign;
        ASSERT_EQ(::chown(QFile::encodeName(foreign.path()).constData(), 65534, 65534), 0);
        environment.set("XDG_RUNTIME_DIR", foreign.path());
        EXPECT_EQ(SingleInstance::defaultFolder(), inHome);
        environment.set("XDG_RUNTIME_DIR", std::nullopt);
    }

    SingleInstance guard;
    EXPECT_EQ(guard.folder(), inHome);
    ASSERT_TRUE(guard.acquire());
    EXPECT_TRUE(QFile::exists(QDir(inHome).filePath(QStringLiteral("ZERA_VidurApp.lock"))));
    EXPECT_EQ(QFile::permissions(inHome) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

} // namespace
