#pragma once

#include <atomic>
#include <cstdint>

namespace virevur
{

enum class UiPage : std::int32_t { Main = 0, Advanced = 1, Color = 2 };

// Single-value flags shared by the window thread, the driver thread and the indicator threads
// without a lock; each is always written as a whole value.
struct RuntimeFlags {
    std::atomic<bool> driverEngaged{true};    // presses are carried out only while true
    std::atomic<bool> blinkGuard{false};      // an upload has started the blink thread
    std::atomic<bool> blinkOn{false};         // phase of the activation prompt
    std::atomic<std::int32_t> blinkButton{0}; // slot (1..7) named by the activation prompt
    std::atomic<bool> blinkRunning{false};
    std::atomic<bool> indicatorRunning{false};
    std::atomic<UiPage> currentPage{UiPage::Main};
    std::atomic<bool> ledPreviewDark{false};
    std::atomic<std::int32_t> ledPreviewLevel{0};
};

} // namespace virevur
