#include "device/SettingsUploader.h"

#include "device/FeatureReport.h"
#include "device/FunctionCodes.h"

#include <algorithm>
#include <mutex>

namespace virevur
{
namespace
{

bool usable(HidHandle handle)
{
    return handle != 0 && handle != kInvalidHidHandle;
}

} // namespace

SettingsUploader::SettingsUploader(ProfileStore& store, DeviceLink& link, HidBackend& hid,
                                   RuntimeFlags& flags, WindowPort& window)
    : m_store(store), m_link(link), m_hid(hid), m_flags(flags), m_window(window)
{
}

void SettingsUploader::uploadSettings()
{
    SettingsModel& model = m_store.model();
    std::unique_lock lock(model.settingsLock);

    m_flags.driverEngaged = true;
    m_store.writeCurrentProfileNumber(model.currentProfile);
    m_store.saveProfile(kAppliedSlot);

    for (int slot = 1; slot <= kButtonCount; ++slot) {
        FunctionCode& code = model.workingSettings.button(slot);
        if (code == kRefusedCode) {
            code = kRefusedReplacement;
            // The box waits for the user: nobody else may be kept from the settings meanwhile.
            lock.unlock();
            m_window.showMessage(kRefusedCodeMessage);
            lock.lock();
        }
        // Read again: another thread may have changed the slot while the box was up.
        const FunctionInfo info = functionInfo(model.workingSettings.button(slot));
        model.companions.buttonDpiRole[slot] = info.dpiRole;
        if (!info.deviceCode)
            continue;

        const HidHandle write = m_link.writeHandle;
        if (usable(write)) {
            const auto report = FeatureReport::buttonFunction(
                deviceButtonNumber[slot - 1], *info.deviceCode, m_link.featureReportLength);
            m_hid.sendFeatureReport(write, report.bytes());
        }

        if (*info.deviceCode == kReportToHostCode && m_flags.driverEngaged) {
            // The first software slot: the driver waits for the activation click on it.
            m_flags.driverEngaged = false;
            m_flags.blinkOn = true;
            m_flags.blinkButton = slot;
            if (!m_flags.blinkGuard) {
                m_flags.blinkGuard = true;
                // Marked running before it starts: a thread that ends at once (another page is
                // shown) must be able to clear the mark.
                m_flags.blinkRunning = true;
                if (startBlinkThread)
                    startBlinkThread();
            }
        }
    }

    if (const HidHandle write = m_link.writeHandle; usable(write)) {
        const auto report =
            FeatureReport::wheel(model.workingSettings.WHEEL_STATUS, m_link.featureReportLength);
        m_hid.sendFeatureReport(write, report.bytes());
    }

    for (int j = 0; j < kDpiLevelCount; ++j)
        model.companions.appliedDpi[j] = model.workingSettings.dpiStep(j);
    model.companions.appliedLed = model.workingSettings.LED_STATUS;
    sendDpiLedReport();

    m_window.requestRepaint();
    m_store.saveProfile(model.currentProfile);
}

void SettingsUploader::sendDpiLedReport()
{
    SettingsModel& model = m_store.model();
    std::lock_guard lock(model.settingsLock);
    const HidHandle write = m_link.writeHandle;
    if (!usable(write))
        return;
    const int level = std::clamp(model.workingSettings.DPI_LEVEL, 0, kDpiLevelCount - 1);
    const auto report =
        FeatureReport::dpiLed(level, model.companions.appliedDpi[level],
                              model.companions.appliedLed, m_link.featureReportLength);
    m_hid.sendFeatureReport(write, report.bytes());
}

void SettingsUploader::sendReleaseReport()
{
    const HidHandle write = m_link.writeHandle;
    if (!usable(write))
        return;
    const auto report = FeatureReport::release(m_link.featureReportLength);
    m_hid.sendFeatureReport(write, report.bytes());
}

} // namespace virevur
