#pragma once

#include "device/RuntimeFlags.h"
#include "profiles/SettingsModel.h"
#include "ui/MainPaintState.h"
#include "ui/PointerController.h"

#include <mutex>

namespace virevur
{

// The state one paint of the main window reads: the pointer's hovers, the settings copied under
// settingsLock, and the shared flags each read once as a whole value. The macro editor's part is
// left for the caller to fill. Window thread.
inline MainPaintState snapshotPaintState(const PointerController& pointer,
                                         const RuntimeFlags& flags, SettingsModel& model)
{
    MainPaintState state;
    state.page = flags.currentPage;
    state.mainHover = pointer.mainHover();
    state.colorHover = pointer.colorHover();
    state.advancedHover = pointer.advancedHover();
    state.pointerDown = pointer.pointerDown();
    {
        std::lock_guard lock(model.settingsLock);
        state.currentProfile = model.currentProfile;
        state.settings = model.workingSettings;
        state.companions = model.companions;
    }
    state.driverEngaged = flags.driverEngaged;
    state.blinkButton = flags.blinkButton;
    state.blinkOn = flags.blinkOn;
    state.ledPreviewDark = flags.ledPreviewDark;
    state.ledPreviewLevel = flags.ledPreviewLevel;
    return state;
}

} // namespace virevur
