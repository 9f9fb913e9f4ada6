#include "app/SingleInstance.h"
#include "tests/QtTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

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
    first.onRestoreRequested = [&] { ++restores; };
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
        first.onRestoreRequested = [&] { ++restores; };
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
