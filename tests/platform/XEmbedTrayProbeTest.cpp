// Whether an XEmbed notification area runs: asked of an X server of the test's own, so that no
// other test's tray or window manager is taken for one.
#include "platform/linux/XEmbedTrayProbe.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace virevur
{
namespace
{

// An Xvfb on a display number it picks itself; stopped with the object.
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipe[0]);
            const std::string fd = std::to_string(pipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "64x64x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        // Xvfb writes its display number and a line end once it takes connections.
        std::string number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~PrivateXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

TEST(XEmbedTrayProbeTest, TellsWhetherTheSystemTraySelectionIsOwned)
{
    PrivateXServer server;
    if (server.name().empty())
        GTEST_SKIP() << "Xvfb cannot be started";
    // Held for the whole test, so the server does not reset between the probe's connections.
    Display* tray = XOpenDisplay(server.name().c_str());
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(xembedTrayOwned(server.name().c_str()), false);
    EXPECT_EQ(XInternAtom(tray, "_NET_SYSTEM_TRAY_S0", True), static_cast<Atom>(None))
        << "asking made no atom";

    const Window window = XCreateSimpleWindow(tray, DefaultRootWindow(tray), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(tray, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(tray, selection, window, CurrentTime);
    XSync(tray, False);
    EXPECT_EQ(xembedTrayOwned(server.name().c_str()), true);

    XSetSelectionOwner(tray, selection, None, CurrentTime);
    XSync(tray, False);
    EXPECT_EQ(xembedTrayOwned(server.name().c_str()), false);
    XCloseDisplay(tray);
}

TEST(XEmbedTrayProbeTest, NoDisplayIsNoAnswer)
{
    EXPECT_EQ(xembedTrayOwned(":987654"), std::nullopt);
}

} // namespace
} // namespace virevur
