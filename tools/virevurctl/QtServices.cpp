// The parts of virevurctl that need Qt: decoding skin pictures, asking the session bus, and
// drawing pages with the window's painters.
#include "tools/virevurctl/Services.h"
#include "tools/virevurctl/SkinRender.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImageReader>

#include <cstdlib>
#include <memory>

namespace virevur::ctl
{

namespace
{

std::optional<PictureSize> decodedPictureSize(const std::filesystem::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()));
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return PictureSize{image.width(), image.height()};
}

// Without an address in the environment and without the user's bus socket, the D-Bus library
// would try to start a bus of its own (autolaunch); the doctor only looks.
bool sessionBusKnown()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::optional<bool> statusNotifierWatcherPresent()
{
    if (!sessionBusKnown())
        return std::nullopt;
    // Qt's D-Bus connection wants an application object; the tool has none of its own.
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "virevurctl";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QString connectionName = QStringLiteral("virevurctl-doctor");
    std::optional<bool> present;
    {
        const QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        if (bus.isConnected()) {
            const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(
                QStringLiteral("org.kde.StatusNotifierWatcher"));
            present = reply.isValid() && reply.value();
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return present;
}

} // namespace

void addQtServices(Services& services)
{
    services.pictureSize = decodedPictureSize;
    services.statusNotifierWatcher = statusNotifierWatcherPresent;
    services.renderSkin = renderSkinPage;
}

} // namespace virevur::ctl
