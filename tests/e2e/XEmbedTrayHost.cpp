#include "tests/e2e/XEmbedTrayHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace virevur::test
{

namespace
{

constexpr long kRequestDock = 0;    // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kEmbeddedNotify = 0; // XEMBED_EMBEDDED_NOTIFY
constexpr long kXEmbedVersion = 0;
constexpr int kStripLength = 8 * XEmbedTrayHost::kIconSize;

// An icon window may go away at any moment (its client removes the icon); requests on it then
// fail, which Xlib's default handler would answer by ending the process.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

void sendClientMessage(Display* display, Window to, Atom type, long mask,
                       std::initializer_list<long> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;
    for (const long value : data)
        event.xclient.data.l[i++] = value;
    XSendEvent(display, to, False, mask, &event);
}

} // namespace

XEmbedTrayHost::~XEmbedTrayHost()
{
    stop();
}

bool XEmbedTrayHost::start()
{
    if (m_display)
        return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Atom selection = XInternAtom(display, selectionName.c_str(), False);
    if (XGetSelectionOwner(display, selection) != None) {
        XCloseDisplay(display);
        return false;
    }
    XSetErrorHandler(ignoreErrors);

    // A strip in the bottom-right corner, clear of the program's window at the top left.
    m_trayX = DisplayWidth(display, screen) - kStripLength;
    m_trayY = DisplayHeight(display, screen) - kIconSize;
    const Window tray =
        XCreateSimpleWindow(display, root, m_trayX, m_trayY, kStripLength, kIconSize, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, tray, CWOverrideRedirect, &attributes);
    XSelectInput(display, tray, SubstructureNotifyMask | StructureNotifyMask);
    const long horizontal = 0;
    XChangeProperty(display, tray, XInternAtom(display, "_NET_SYSTEM_TRAY_ORIENTATION", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&horizontal), 1);
    XMapRaised(display, tray);

    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        XDestroyWindow(display, tray);
        XCloseDisplay(display);
        return false;
    }
    // Clients that started before the tray learn of it from this announcement.
    sendClientMessage(display, root, XInternAtom(display, "MANAGER", False), StructureNotifyMask,
                      {CurrentTime, static_cast<long>(selection), static_cast<long>(tray)});
    XSync(display, False);

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        XDestroyWindow(display, tray);
        XCloseDisplay(display);
        return false;
    }
    m_display = display;
    m_tray = tray;
    m_selection = selection;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void XEmbedTrayHost::stop()
{
    if (!m_display)
        return;
    m_stop = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
    m_thread.join();

    // As a panel that quits: the icons go back to the root window, then the tray goes, which
    // tells the clients that the notification area is gone.
    Display* display = m_display;
    const Window root = DefaultRootWindow(display);
    {
        std::lock_guard lock(m_mutex);
        for (const Docked& icon : m_docked)
            XReparentWindow(display, icon.window, root, 0, 0);
        m_docked.clear();
    }
    XDestroyWindow(display, m_tray);
    XSync(display, False);
    XCloseDisplay(display);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_display = nullptr;
}

std::vector<XEmbedTrayHost::Icon> XEmbedTrayHost::icons() const
{
    std::vector<Icon> shown;
    std::lock_guard lock(m_mutex);
    for (const Docked& icon : m_docked)
        if (icon.mapped)
            shown.push_back(
                {icon.window, m_trayX + icon.slot * kIconSize, m_trayY, kIconSize, kIconSize});
    return shown;
}

void XEmbedTrayHost::dock(unsigned long window)
{
    ++m_dockRequests;
    {
        std::lock_guard lock(m_mutex);
        if (std::any_of(m_docked.begin(), m_docked.end(),
                        [window](const Docked& icon) { return icon.window == window; }))
            return;
        m_docked.push_back({window, m_nextSlot, false});
    }
    const int slot = m_nextSlot;
    m_nextSlot = (m_nextSlot + 1) % (kStripLength / kIconSize);
    XReparentWindow(m_display, window, m_tray, slot * kIconSize, 0);
    XResizeWindow(m_display, window, kIconSize, kIconSize);
    XMapRaised(m_display, window);
    sendClientMessage(m_display, window, XInternAtom(m_display, "_XEMBED", False), NoEventMask,
                      {CurrentTime, kEmbeddedNotify, 0, static_cast<long>(m_tray), kXEmbedVersion});
    XSync(m_display, False);
}

void XEmbedTrayHost::run()
{
    Display* display = m_display;
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const auto setMapped = [this](Window window, bool mapped) {
        std::lock_guard lock(m_mutex);
        for (Docked& icon : m_docked)
            if (icon.window == window)
                icon.mapped = mapped;
    };
    const auto forget = [this](Window window) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_docked, [window](const Docked& icon) { return icon.window == window; });
    };
    while (!m_stop) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case ClientMessage:
                if (event.xclient.message_type == opcode && event.xclient.data.l[1] == kRequestDock)
                    dock(static_cast<unsigned long>(event.xclient.data.l[2]));
                break;
            case MapNotify:
                setMapped(event.xmap.window, true);
                break;
            case UnmapNotify:
                setMapped(event.xunmap.window, false);
                break;
            case DestroyNotify:
                forget(event.xdestroywindow.window);
                break;
            case ReparentNotify:
                if (event.xreparent.parent != m_tray)
                    forget(event.xreparent.window);
                break;
            default:
                break;
            }
        }
        pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        ::poll(waits, 2, 100);
    }
}

} // namespace virevur::test
