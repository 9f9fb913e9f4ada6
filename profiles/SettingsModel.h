#pragma once

#include "profiles/ProfileSettings.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace virevur
{

// The one profile in memory (`workingSettings`), its companions and `currentProfile`, with the
// editing rules that keep its invariants:
//   1. at least one DPI level is enabled;
//   2. DPI_LEVEL lies in 0..3 and names an enabled level;
//   3. dpiChoice[j] = 45 + 5 * j + DPI_SET[j];
//   4. at least one button holds code 1 (the left click).
//
// Thread safety: the window thread and the driver thread share this object. Every operation
// takes `settingsLock` for its whole duration; callers that read or change several fields at
// once take it themselves (it is re-entrant). Never hold it while a dialog waits for the user.
class SettingsModel
{
public:
    std::recursive_mutex settingsLock;

    ProfileSettings workingSettings;
    SettingsCompanions companions;
    std::int32_t currentProfile = 0;

    // n = 1 to 7: assign and keep invariant 4 (the next button, or K7 itself, takes the left
    // click).
    void setButtonFunction(int n, FunctionCode code);
    // j = 0 to 3, step = 0 to 4; also moves dpiChoice[j].
    void setDpiStep(int j, int step);
    // The last enabled level cannot be disabled; disabling the current level moves the level on.
    void toggleDpiLevelEnabled(int j);
    // Only an enabled level can be selected.
    void selectDpiLevel(int j);
    void setWheelStatus(int value);
    void setLedStatus(int mode);
    // role -1 down, 1 up (no wrap), 2 or any other non-zero role: cycle. Keeps the level when no
    // level qualifies.
    void stepDpiLevel(int role);
    // Every field and companion to the factory values of profile 1 (appliedLed unchanged).
    void setFactoryProfile();

    // A copy taken under the lock, for painting and for tests.
    ProfileSettings snapshot();
};

// A way in which a profile breaks the ranges or the invariants above. `level` names the level
// (0 to 3) for the DPI faults that concern one; -1 otherwise.
struct ProfileFault {
    enum class Kind {
        DpiStepOutOfRange, // DPI_SET of `level` outside 0..4
        NoLevelEnabled,    // invariant 1
        LevelOutOfRange,   // DPI_LEVEL outside 0..3
        LevelNotEnabled,   // DPI_LEVEL names the disabled `level`
        WheelOutOfRange,   // WHEEL_STATUS neither 0 nor 1
        LedOutOfRange,     // LED_STATUS outside 0..3
        NoLeftClick,       // invariant 4
    };
    Kind kind;
    int level = -1;

    bool operator==(const ProfileFault&) const = default;
};

// Every fault of a profile, in the order of the kinds above; empty exactly when repairedProfile
// would return the profile unchanged. Enable flags count as enabled when they are not 0.
std::vector<ProfileFault> profileFaults(const ProfileSettings& settings);

// Repair of a profile read from a file, so that nothing downstream indexes out of range and the
// mouse keeps a left click. A profile that keeps the ranges and invariants is returned unchanged.
ProfileSettings repairedProfile(ProfileSettings settings);

} // namespace virevur
