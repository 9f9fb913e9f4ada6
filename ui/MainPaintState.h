#pragma once

#include "device/RuntimeFlags.h"
#include "profiles/ProfileSettings.h"

#include <array>
#include <cstdint>
#include <string>

namespace virevur
{

inline constexpr int kNoEntry = 255;
inline constexpr int kMacroSlotCount = 12;

// Everything one paint of the main window reads, copied once at the start of the paint so that
// the picture is consistent even while worker threads change the shared flags.
struct MainPaintState {
    UiPage page = UiPage::Main;
    int mainHover = kNoEntry;
    int colorHover = kNoEntry;
    int advancedHover = kNoEntry;
    bool pointerDown = false;

    std::int32_t currentProfile = 0;
    ProfileSettings settings;
    SettingsCompanions companions;

    bool driverEngaged = true;
    std::int32_t blinkButton = 0;
    bool blinkOn = false;
    bool ledPreviewDark = false;
    std::int32_t ledPreviewLevel = 0;

    // Macro editor (advanced page) and the names shown for macro codes on the button labels.
    bool recording = false;
    int pressCount = 0;
    int releaseCount = 0;
    int currentMacroRepeatMode = 0;
    std::array<std::string, kMacroSlotCount> macroNames;
    int macroCount = 0; // macros in use (the function pickers' macro group)
};

} // namespace virevur
