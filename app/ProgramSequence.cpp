#include "app/ProgramSequence.h"

#include "ui/SkinReader.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace virevur
{

ProgramSequence::ProgramSequence(const ProgramPaths& paths, HidBackend& hid, DeviceLink& link,
                                 ProfileStore& store, SkinLayout& layout,
                                 SettingsUploader& uploader, WindowPort& window,
                                 RuntimeFlags& flags)
    : m_paths(paths), m_hid(hid), m_link(link), m_store(store), m_layout(layout),
      m_uploader(uploader), m_window(window), m_flags(flags)
{
}

void ProgramSequence::initialise(bool hidden)
{
    // The worker threads come first: they cope with a link that is not open yet.
    run(steps.startDriverThread);
    m_flags.blinkRunning = true;
    run(steps.startBlinkThread);
    run(steps.titleWindow);

    // The mouse is opened before the files are read, so that its moment after the opening of
    // its collections passes meanwhile. Its absence is told at the usual place below.
    m_link.connected = discoverDevice(m_hid, m_link);
    const auto opened = std::chrono::steady_clock::now();
    m_hid.setEventHandler([this](const HidEvent& event) { onHidEvent(event); });

    SkinReader reader(m_window, [this] { closeProgram(); });
    reader.loadLayout(m_paths.skinsDir, m_layout);
    {
        SettingsModel& model = m_store.model();
        std::lock_guard lock(model.settingsLock);
        model.currentProfile = m_store.readCurrentProfileNumber();
        m_store.loadProfile(model.currentProfile);
    }
    reader.loadWarningLayout(m_paths.skinsDir, m_layout);

    run(steps.shapeWindow);
    run(steps.loadMacros);
    run(steps.loadEventMenu);
    run(steps.macrosLoaded);
    run(steps.loadTrayMenu);

    if (!ended() && steps.showWindow)
        steps.showWindow(hidden);

    if (!m_link.connected) {
        m_window.showMessage(std::string(kInsertMousePrompt));
        closeProgram();
    }

    // The mouse needs a moment after its collections were opened before it takes reports.
    std::this_thread::sleep_until(opened + std::chrono::milliseconds(5));
    m_uploader.uploadSettings();
}

void ProgramSequence::closeProgram()
{
    m_closeRan = true;
    // The keyboard a recording took goes back before the close sequence's keys, which would
    // otherwise land in the program's own capture.
    run(steps.releaseKeyboard);
    run(steps.releaseAltKeys);
    run(steps.removeTrayIcon);
    m_uploader.sendReleaseReport();
    endProgram();
}

void ProgramSequence::endProgram()
{
    if (ended())
        return;
    run(steps.releaseKeyboard);
    run(steps.endWindow);
    run(steps.programEnded);
}

void ProgramSequence::onHidEvent(const HidEvent& event)
{
    if (ended())
        return;
    if (handleDeviceEvent(event, m_link, m_hid) != DeviceEventAction::Removed)
        return;
    run(steps.removeTrayIcon);
    endProgram();
}

void ProgramSequence::onPowerEvent()
{
    // A program whose window has ended is on its way out (or, in the demo, replaced).
    if (!ended())
        m_uploader.uploadSettings();
}

} // namespace virevur
