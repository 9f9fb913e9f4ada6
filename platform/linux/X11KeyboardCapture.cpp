#include "platform/linux/X11KeyboardCapture.h"

#include "platform/linux/X11KeyboardMap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <optional>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace virevur
{

// What the capture's thread hands to the window thread. Shared with the posted tasks, which may
// run after stop() or after the adapter is gone; live is read and written on the window thread
// only.
struct X11KeyboardCapture::Delivery {
    Receiver receiver;
    bool live = true;
};

X11KeyboardCapture::X11KeyboardCapture(PostToWindowThread post, TimeOfDayClock& clock,
                                       const char* displayName)
    : m_post(std::move(post)), m_clock(clock), m_displayName(displayName ? displayName : "")
{
}

X11KeyboardCapture::~X11KeyboardCapture()
{
    stop();
    if (m_lookupDisplay)
        XCloseDisplay(m_lookupDisplay);
}

bool X11KeyboardCapture::capturing() const
{
    return m_thread.joinable();
}

bool X11KeyboardCapture::start(Receiver receiver)
{
    if (capturing())
        return true;
    Display* display = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!display)
        return false;
    // Without detectable auto-repeat the server sends a release before every repeated press, and
    // a held key would record as many taps.
    int opcode = 0, xkbEventBase = -1, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &xkbEventBase, &error, &major, &minor)) {
        setDetectableAutoRepeat(display, true);
        // A client that uses the keyboard extension hears of map changes through its events
        // only, no longer through the core MappingNotify.
        XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    } else {
        xkbEventBase = -1;
    }
    const Window root = DefaultRootWindow(display);
    const auto deadline = std::chrono::steady_clock::now() + kGrabPatience;
    int status = GrabNotViewable;
    for (;;) {
        // owner_events False: every key goes to this connection, whatever window has the focus.
        status = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (status == GrabSuccess || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int wakeFd = status == GrabSuccess ? eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (wakeFd < 0) {
        XCloseDisplay(display); // drops the grab, if it was taken
        return false;
    }
    m_display = display;
    m_xkbEventBase = xkbEventBase;
    m_wakeFd = wakeFd;
    m_delivery = std::make_shared<Delivery>();
    m_delivery->receiver = std::move(receiver);
    // From here on only the thread uses the connection, until stop() has joined it.
    m_thread = std::thread([this] { run(); });
    return true;
}

void X11KeyboardCapture::stop()
{
    if (!capturing())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    XUngrabKeyboard(m_display, CurrentTime);
    XCloseDisplay(m_display); // flushes the ungrab
    m_display = nullptr;
    close(m_wakeFd);
    m_wakeFd = -1;
    m_delivery->live = false; // keys still queued for the window thread are dropped
    m_delivery.reset();
}

void X11KeyboardCapture::run()
{
    X11KeyboardMap map;
    map.load(m_display);
    const std::shared_ptr<Delivery> delivery = m_delivery;
    // Keys are timed by the server, which stamps each event in milliseconds as it takes it from
    // the keyboard, so the pauses between them do not depend on when this thread gets to run.
    // The server's clock is tied to the time of day at the first key.
    std::optional<Time> firstServerTime;
    std::int64_t firstTimeOfDay = 0;
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            const bool xkbMapChanged =
                m_xkbEventBase >= 0 && event.type == m_xkbEventBase &&
                reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbMapNotify;
            if (event.type == MappingNotify || xkbMapChanged) {
                // Ordered before the keys that use the new map (a keysym bound to a spare
                // keycode by a synthetic-input adapter, a layout switch).
                map.load(m_display);
                continue;
            }
            if (event.type != KeyPress && event.type != KeyRelease)
                continue;
            if (!firstServerTime) {
                firstServerTime = event.xkey.time;
                firstTimeOfDay = m_clock.millisecondsOfDay();
            }
            // Server time is 32 bits of milliseconds and wraps after 49 days.
            const auto sinceFirst = static_cast<std::uint32_t>(event.xkey.time - *firstServerTime);
            const CapturedKey key{
                event.type == KeyPress,
                virtualKeyForX11Key(map, static_cast<int>(event.xkey.keycode), event.xkey.state),
                static_cast<std::int32_t>((firstTimeOfDay + sinceFirst) %
                                          TimeOfDayClock::kMillisecondsPerDay)};
            if (key.virtualKey == 0)
                continue; // a key no macro can play
            m_post([delivery, key] {
                if (delivery->live)
                    delivery->receiver(key);
            });
        }
        if (poll(fds, 2, -1) < 0)
            continue; // interrupted by a signal
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP)) != 0)
            return;
    }
}

bool setDetectableAutoRepeat(Display* display, bool on)
{
    if (!display)
        return false;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return false;
    Bool supported = False;
    const Bool now = XkbSetDetectableAutoRepeat(display, on ? True : False, &supported);
    return supported && (now != False) == on;
}

std::uint8_t X11KeyboardCapture::virtualKeyOfWindowKey(const WindowKey& key)
{
    if (!m_lookupDisplay)
        m_lookupDisplay = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!m_lookupDisplay)
        return 0;
    // Read afresh each time: this connection reads no events, so it would not hear of changes.
    X11KeyboardMap map;
    map.load(m_lookupDisplay);
    return virtualKeyForX11Key(map, static_cast<int>(key.keycode), key.modifiers);
}

} // namespace virevur
