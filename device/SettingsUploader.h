#pragma once

#include "device/DeviceLink.h"
#include "device/RuntimeFlags.h"
#include "platform/Hid.h"
#include "platform/WindowPort.h"
#include "profiles/ProfileStore.h"

#include <functional>

namespace virevur
{

// Turns the working settings into the mouse's feature reports. Safe to call from the window
// thread and the driver thread: each report is built in a buffer of the caller's own and the
// settings are read under settingsLock (released while the code-19 message waits).
class SettingsUploader
{
public:
    SettingsUploader(ProfileStore& store, DeviceLink& link, HidBackend& hid, RuntimeFlags& flags,
                     WindowPort& window);

    // Called when an upload must start the blink thread (set by whoever owns that thread).
    std::function<void()> startBlinkThread;

    // CurConfig, slot 6, one 0x10 report per slot with a device code, 0x11, 0x09, repaint,
    // then the current profile.
    void uploadSettings();
    // Command 0x09 from DPI_LEVEL, appliedDpi and appliedLed.
    void sendDpiLedReport();
    // Command 0x20, only on a valid write handle.
    void sendReleaseReport();

private:
    ProfileStore& m_store;
    DeviceLink& m_link;
    HidBackend& m_hid;
    RuntimeFlags& m_flags;
    WindowPort& m_window;
};

} // namespace virevur
