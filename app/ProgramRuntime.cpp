#include "app/ProgramRuntime.h"

#include "driver/DriverThread.h"
#include "driver/IndicatorThreads.h"
#include "driver/ProfileDriverServices.h"
#include "macros/MacroFile.h"
#include "macros/MacroTable.h"
#include "platform/Unicode.h"

#include <mutex>

namespace virevur
{

namespace
{

constexpr std::uint8_t kAltKey = 0x12; // VK_MENU
constexpr int kAltReleases = 7;

} // namespace

ProgramRuntime::ProgramRuntime(HidBackend& hid, const std::filesystem::path& appDir,
                               InputSynth& input, Shell& shell, Clock* clock)
    : m_input(input), m_shell(shell), m_clock(clock ? *clock : m_steadyClock),
      m_macros(std::make_unique<MacroTable>())
{
    ProgramServices services;
    services.hid = &hid;
    m_program = std::make_unique<Program>(ProgramPaths::fromAppDir(appDir), services);
    Program& program = *m_program;

    m_indicators = std::make_unique<IndicatorThreads>(program.flags(), program.model(),
                                                      program.windowPort(), m_clock);
    m_driverServices = std::make_unique<ProfileDriverServices>(program.store(), program.uploader());
    m_driver = std::make_unique<DriverThread>(hid, program.link(), program.flags(), program.model(),
                                              *m_driverServices, *m_macros, m_input, m_shell,
                                              program.windowPort(), m_clock);

    ProgramServices& hooks = program.services();
    hooks.startDriverThread = [this] { m_driver->start(DriverThread::Priority::Highest); };
    hooks.startBlinkThread = [this] { m_indicators->startBlinkThread(); };
    // The page change has set indicatorRunning already; the thread body clears it at its end.
    hooks.startIndicatorThread = [this] {
        IndicatorThreads::detachedLauncher([this] { m_indicators->runIndicatorThread(); });
    };
    hooks.loadMacros = [this] {
        loadMacroFile(*m_macros, m_program->paths().macroPath, m_program->windowPort());
    };
    hooks.releaseAltKeys = [this] {
        // No Alt synthesised by the driver (close-window shortcut) may stay down.
        for (int i = 0; i < kAltReleases; ++i)
            m_input.key(kAltKey, 0, InputSynth::kKeyUp);
    };

    program.store().restoreMacrosHook = [this] {
        restoreDefaultMacros(*m_macros, m_program->paths().skinsDir / "defMacro.dat",
                             m_program->paths().macroPath, m_program->windowPort(),
                             [this] { m_program->window().update(); });
    };
    program.window().hooks.fillMacroState = [this](MainPaintState& state) {
        fillMacroState(state);
    };
}

ProgramRuntime::~ProgramRuntime()
{
    m_driver->requestStop();
    m_driver.reset();
}

void ProgramRuntime::fillMacroState(MainPaintState& state) const
{
    for (int slot = 0; slot < kMacroSlotCount; ++slot)
        state.macroNames[static_cast<std::size_t>(slot)] =
            utf16ToUtf8(m_macros->record(slot).name());
    state.macroCount = m_macros->macroCount();
    const int current = m_macros->currentMacro();
    if (current >= 0 && current < kMacroSlotCount)
        state.currentMacroRepeatMode = m_macros->record(current).repeatMode;
}

bool ProgramRuntime::initialise()
{
    m_program->initialise();
    return !m_program->ended();
}

} // namespace virevur
