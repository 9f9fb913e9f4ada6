#pragma once

#include "device/DeviceLink.h"
#include "device/RuntimeFlags.h"
#include "platform/Hid.h"
#include "platform/WindowPort.h"
#include "profiles/ProfileStore.h"

#include <functional>
#include <string_view>

namespace virevur
{

// Shown once per slot holding the colour-key code, which the mouse cannot take.
inline constexpr std::string_view kRefusedCodeMessage = "取色键无效,请设置为其他键";

// Turns the working settings into the mouse's feature reports. Safe to call from the window
// thread and the driver thread: each report is built in a buffer of the caller's own and the
// settings are read under settingsLock (released while the code-19 message waits).
//
// No report is attempted on a write handle that is unassigned (0) or invalid: such a transfer
// could only fail, and the rest of the upload (the file writes) happens all the same.
class SettingsUploader
{
public:
    SettingsUploader(ProfileStore& store, DeviceLink& link, HidBackend& hid, RuntimeFlags& flags,
                     WindowPort& window);

    // Called when an upload must start the blink thread (set by whoever owns that thread).
    std::function<void()> startBlinkThread;

    // CurConfig, slot 6, one 0x10 report per slot with a device code, 0x11, 0x09, repaint,
    // then the current profile. Sets buttonDpiRole, appliedDpi and appliedLed. The first slot
    // with device code 0x1F makes the driver wait for the activation click (driverEngaged false,
    // blinkOn true, blinkButton = that slot) and starts the blink thread unless blinkGuard says it
    // runs. A slot holding the colour-key code is changed to its replacement and
    // kRefusedCodeMessage is shown through the window, with settingsLock released while it
    // waits. Call it without holding settingsLock, so that the release is complete.
    void uploadSettings();
    // Command 0x09 from DPI_LEVEL, appliedDpi and appliedLed. A DPI_LEVEL outside 0..3 (possible
    // only from a hand-edited file) is brought to the nearest level, both for the step it picks
    // and for the level sent. Any thread; takes settingsLock.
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
