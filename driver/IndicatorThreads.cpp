#include "driver/IndicatorThreads.h"

#include "platform/ThreadPriority.h"

#include <mutex>
#include <thread>

namespace virevur
{

void IndicatorThreads::detachedLauncher(std::function<void()> body)
{
    // Animations run at normal priority, also when the raised driver thread starts one (an
    // upload of the next profile starts the blink thread).
    std::thread([body = std::move(body)] {
        lowerCurrentThreadToNormalPriority();
        body();
    }).detach();
}

IndicatorThreads::IndicatorThreads(RuntimeFlags& flags, SettingsModel& model, WindowPort& window,
                                   Clock& clock, Launcher launcher)
    : m_flags(flags), m_model(model), m_window(window), m_clock(clock),
      m_launcher(std::move(launcher))
{
}

void IndicatorThreads::startBlinkThread()
{
    m_flags.blinkRunning.store(true);
    m_launcher([this] { runBlinkThread(); });
}

void IndicatorThreads::startBlinkThreadIfIdle()
{
    if (m_flags.blinkRunning.load())
        return;
    startBlinkThread();
}

void IndicatorThreads::startIndicatorThreadIfIdle()
{
    if (m_flags.indicatorRunning.load())
        return;
    m_flags.indicatorRunning.store(true);
    m_launcher([this] { runIndicatorThread(); });
}

void IndicatorThreads::runBlinkThread()
{
    if (m_flags.currentPage.load() == UiPage::Main) {
        // The flags are looked at only between bursts, so a burst always ends in the phase it
        // started with.
        while (!m_flags.driverEngaged.load()) {
            for (int i = 0; i < kBlinkBurst; ++i) {
                m_flags.blinkOn.store(!m_flags.blinkOn.load());
                m_window.requestPromptRepaint();
                m_clock.sleepFor(kBlinkPhase);
            }
            if (m_flags.currentPage.load() != UiPage::Main)
                break;
        }
    }
    m_flags.blinkOn.store(true);
    m_flags.blinkRunning.store(false);
}

void IndicatorThreads::runIndicatorThread()
{
    // DPI_LEVEL and appliedLed belong to the settings; read them under their lock.
    const auto readState = [this] {
        std::lock_guard lock(m_model.settingsLock);
        return std::pair{m_model.workingSettings.DPI_LEVEL, m_model.companions.appliedLed};
    };
    std::int32_t remembered = readState().first;
    m_flags.ledPreviewLevel.store(remembered);
    while (m_flags.currentPage.load() == UiPage::Color) {
        const auto [level, led] = readState();
        if (led == 3) {
            m_flags.ledPreviewDark.store(true);
            m_flags.ledPreviewLevel.store(level);
        } else if (led == 2) {
            m_flags.ledPreviewDark.store(false);
            m_flags.ledPreviewLevel.store(level);
        } else if (level != remembered) {
            m_flags.ledPreviewLevel.store(level);
            m_flags.ledPreviewDark.store(false);
            m_window.requestRepaint();
            remembered = level;
            m_clock.sleepFor(kLevelChangeHold);
        } else if (m_flags.ledPreviewDark.load()) {
            m_flags.ledPreviewDark.store(false); // the same level lights up
        } else {
            m_flags.ledPreviewDark.store(true);
            const std::int32_t shown = m_flags.ledPreviewLevel.load();
            m_flags.ledPreviewLevel.store(shown >= 3 ? 0 : shown + 1);
        }
        m_window.requestRepaint();
        m_clock.sleepFor(led == 1 ? kFastPhase : kSlowPhase);
    }
    m_flags.indicatorRunning.store(false);
}

} // namespace virevur
