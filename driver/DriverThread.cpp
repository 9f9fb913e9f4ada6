#include "driver/DriverThread.h"

#include "device/FunctionCodes.h"
#include "macros/MacroTable.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace virevur
{

namespace
{

constexpr std::uint8_t kActivationReportId = 6;
constexpr std::uint8_t kActivationEvent = 0;

constexpr std::uint8_t kVkControl = 0x11;
constexpr std::uint8_t kVkAlt = 0x12;
constexpr std::uint8_t kVkF4 = 0x73;
constexpr std::uint8_t kVkVolumeMute = 0xAD;

// The button's code, read field by field so the driver needs nothing but the record.
FunctionCode slotCode(const ProfileSettings& settings, int slot)
{
    switch (slot) {
    case 1:
        return settings.K1;
    case 2:
        return settings.K2;
    case 3:
        return settings.K3;
    case 4:
        return settings.K4;
    case 5:
        return settings.K5;
    case 6:
        return settings.K6;
    case 7:
        return settings.K7;
    default:
        return 0;
    }
}

} // namespace

DriverThread::DriverThread(HidBackend& hid, const DeviceLink& link, RuntimeFlags& flags,
                           SettingsModel& model, DriverServices& services, const MacroTable& macros,
                           InputSynth& input, Shell& shell, WindowPort& window, Clock& clock,
                           const LoginSession& session)
    : m_hid(hid), m_link(link), m_flags(flags), m_model(model), m_services(services),
      m_macros(macros), m_input(input), m_shell(shell), m_window(window), m_clock(clock),
      m_session(session), m_player(input, clock, session)
{
}

DriverThread::~DriverThread()
{
    if (m_thread.joinable()) {
        requestStop();
        m_thread.join();
    }
}

void DriverThread::start(Priority priority)
{
    m_stopRequested.store(false);
    m_thread = std::thread([this, priority] {
        if (priority == Priority::Highest)
            raiseCurrentThreadPriority();
        run();
    });
}

void DriverThread::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void DriverThread::run()
{
    std::array<std::uint8_t, kReportBufferSize> buffer{};
    while (!m_stopRequested.load()) {
        const HidHandle handle = m_link.readHandle.load();
        std::optional<std::size_t> read;
        if (handle != 0 && handle != kInvalidHidHandle) {
            // A fresh buffer per read, so a short report never carries the previous one's event.
            buffer.fill(0);
            std::size_t length = m_link.inputReportLength.load();
            if (length == 0 || length > buffer.size())
                length = buffer.size();
            read = m_hid.readInputReport(handle, std::span(buffer.data(), length));
        }
        if (m_stopRequested.load())
            break;
        if (read)
            handleReport(buffer);
        m_clock.sleepFor(kLoopPause);
    }
}

void DriverThread::handleReport(std::span<const std::uint8_t> report)
{
    const std::uint8_t reportId = report.size() > 0 ? report[0] : 0;
    const std::uint8_t event = report.size() > 1 ? report[1] : 0;
    if (m_flags.driverEngaged.load()) {
        if (!m_session.isActive())
            return; // another user's press
        // Every slot is examined; two slots never share a button number, so at most one matches.
        for (int slot = 1; slot <= kButtonCount; ++slot) {
            if (event == kPressEventBase + deviceButtonNumber[static_cast<std::size_t>(slot - 1)])
                carryOutSlot(slot);
        }
        return;
    }
    if (reportId == kActivationReportId && event == kActivationEvent) {
        m_flags.driverEngaged.store(true);
        m_flags.blinkGuard.store(false);
        m_flags.blinkOn.store(false);
        m_window.requestRepaint();
    }
}

void DriverThread::carryOutSlot(int slot)
{
    if (slot < 1 || slot > kButtonCount)
        return;
    int role = 0;
    FunctionCode code = 0;
    {
        std::lock_guard lock(m_model.settingsLock);
        role = m_model.companions.buttonDpiRole[static_cast<std::size_t>(slot)];
        code = slotCode(m_model.workingSettings, slot);
    }
    if (role != 0) {
        runDpiFunction(role);
        return;
    }
    if (const auto macro = m_macros.copyForFunctionCode(code)) {
        m_player.play(*macro);
        return;
    }
    runSoftwareFunction(code);
}

void DriverThread::runDpiFunction(int role)
{
    std::lock_guard lock(m_model.settingsLock);
    const std::int32_t before = m_model.workingSettings.DPI_LEVEL;
    m_services.stepDpiLevel(role);
    // Sent and saved even when the level did not move, so the mouse and the file always agree
    // with what the window shows.
    m_services.sendDpiLedReport();
    m_window.requestRepaint();
    m_services.saveDpiLevel(m_model.currentProfile);
    const std::int32_t level = m_model.workingSettings.DPI_LEVEL;
    if (level != before && level >= 0 && level < kDpiLevelCount) {
        m_window.reportMouseChange({.kind = MouseChange::Kind::DpiLevel,
                                    .dpiLevel = level,
                                    .dpi = dpiForStep(m_model.workingSettings.dpiStep(level))});
    }
}

void DriverThread::ctrlShortcut(std::uint8_t letter)
{
    const std::uint8_t scan = m_input.scanCodeFor(letter);
    m_input.key(kVkControl, 0, 0);
    m_input.key(letter, scan, 0);
    // Applications that poll the keyboard state need the chord held for a moment; a timed wait
    // from the moment the letter went out, as the macro player's.
    m_clock.sleepUntil(m_clock.now() + kShortcutPause);
    m_input.key(letter, scan, InputSynth::kKeyUp);
    m_input.key(kVkControl, 0, InputSynth::kKeyUp);
}

void DriverThread::runSoftwareFunction(FunctionCode code)
{
    switch (functionInfo(code).software) {
    case SoftwareFunction::mute:
        m_input.key(kVkVolumeMute, 0, 0);
        m_input.key(kVkVolumeMute, 0, InputSynth::kKeyUp);
        break;
    case SoftwareFunction::copy:
        ctrlShortcut(0x43);
        break; // C
    case SoftwareFunction::paste:
        ctrlShortcut(0x56);
        break; // V
    case SoftwareFunction::selectAll:
        ctrlShortcut(0x41);
        break; // A
    case SoftwareFunction::undo:
        ctrlShortcut(0x5A);
        break; // Z
    case SoftwareFunction::closeWindow: {
        const std::uint8_t scan = m_input.scanCodeFor(kVkF4);
        m_input.key(kVkAlt, 0, 0);
        m_input.key(kVkF4, scan, 0);
        m_input.key(kVkF4, scan, InputSynth::kKeyUp);
        m_input.key(kVkAlt, 0, InputSynth::kKeyUp);
        break;
    }
    case SoftwareFunction::computerFolder:
        m_shell.openComputerFolder();
        break;
    case SoftwareFunction::lock:
        m_shell.lockWorkstation();
        break;
    case SoftwareFunction::calculator:
        m_shell.startCalculator();
        break;
    case SoftwareFunction::commandPrompt:
        m_shell.startCommandPrompt();
        break;
    case SoftwareFunction::nextProfile:
        nextProfile();
        break;
    // A DPI code whose role was not uploaded, a macro code without a macro, reported-only codes:
    // nothing.
    case SoftwareFunction::dpi:
    case SoftwareFunction::macro:
    case SoftwareFunction::none:
        break;
    }
}

void DriverThread::nextProfile()
{
    std::int32_t next = 1;
    {
        std::lock_guard lock(m_model.settingsLock);
        const std::int32_t current = m_model.currentProfile;
        next = current >= 5 ? 1 : current + 1;
        m_model.currentProfile = next;
        m_services.loadProfile(next);
    }
    // Not under the lock: the upload may wait for the user on its colour-key message.
    m_services.uploadSettings();
    m_window.requestRepaint();
    m_window.reportMouseChange({.kind = MouseChange::Kind::Profile, .profile = next});
}

} // namespace virevur
