#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

struct _XDisplay; // Xlib's Display, kept out of this header (its macros clash with Qt and gtest)

namespace virevur::test
{

// A minimal notification area of the freedesktop system tray protocol (XEmbed), as a desktop
// panel offers it: it owns the selection _NET_SYSTEM_TRAY_S<screen> of $DISPLAY, announces
// itself to the clients, and docks every icon that asks into a strip in the bottom-right corner
// of the screen. It runs on a thread and an X connection of its own, so the program under test
// finds it exactly as it finds a panel's tray. Nothing of it outlives the object: stop() (or the
// destructor) hands the docked icons back to the root window, as a panel that quits does, and
// gives up the selection.
class XEmbedTrayHost
{
public:
    struct Icon {
        unsigned long window = 0; // the client's icon window
        int x = 0, y = 0;         // its top-left corner on the screen
        int width = 0, height = 0;
    };

    XEmbedTrayHost() = default;
    ~XEmbedTrayHost();
    XEmbedTrayHost(const XEmbedTrayHost&) = delete;
    XEmbedTrayHost& operator=(const XEmbedTrayHost&) = delete;

    // False when there is no display or another tray holds the selection.
    bool start();
    void stop();

    // The icons docked now and mapped by their clients, in the order they came.
    std::vector<Icon> icons() const;
    // Every dock request so far (an icon added anew asks again).
    int dockRequests() const { return m_dockRequests.load(); }

    static constexpr int kIconSize = 24;

private:
    void run();
    void dock(unsigned long window);

    ::_XDisplay* m_display = nullptr;
    unsigned long m_tray = 0;
    unsigned long m_selection = 0;
    int m_trayX = 0, m_trayY = 0;
    int m_wakeRead = -1, m_wakeWrite = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dockRequests{0};

    struct Docked {
        unsigned long window = 0;
        int slot = 0;
        bool mapped = false;
    };
    mutable std::mutex m_mutex;
    std::vector<Docked> m_docked; // guarded by m_mutex
    int m_nextSlot = 0;           // host thread only
};

} // namespace virevur::test
