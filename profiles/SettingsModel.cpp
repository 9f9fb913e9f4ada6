#include "profiles/SettingsModel.h"

#include <algorithm>

namespace virevur
{

namespace
{

constexpr FunctionCode kLeftClick = 1;
constexpr FunctionCode kFactoryButtons[kButtonCount] = {1, 3, 2, 17, 18, 5, 4};
constexpr std::uint8_t kFactorySteps[kDpiLevelCount] = {1, 2, 4, 0};

bool validLevel(int j)
{
    return j >= 0 && j < kDpiLevelCount;
}

std::int32_t choiceFor(int j, int step)
{
    return 45 + 5 * j + step;
}

bool hasLeftClick(const ProfileSettings& settings)
{
    for (int n = 1; n <= kButtonCount; ++n) {
        if (settings.button(n) == kLeftClick)
            return true;
    }
    return false;
}

} // namespace

void SettingsModel::setButtonFunction(int n, FunctionCode code)
{
    if (n < 1 || n > kButtonCount)
        return;
    std::lock_guard lock(settingsLock);
    workingSettings.button(n) = code;
    if (hasLeftClick(workingSettings))
        return;
    // The mouse must keep a left click: the next button takes it over, or, for the last button,
    // the assignment is undone.
    workingSettings.button(n == kButtonCount ? n : n + 1) = kLeftClick;
}

void SettingsModel::setDpiStep(int j, int step)
{
    if (!validLevel(j) || step < 0 || step > 4)
        return;
    std::lock_guard lock(settingsLock);
    workingSettings.dpiStep(j) = static_cast<std::uint8_t>(step);
    companions.dpiChoice[j] = choiceFor(j, step);
}

void SettingsModel::toggleDpiLevelEnabled(int j)
{
    if (!validLevel(j))
        return;
    std::lock_guard lock(settingsLock);
    if (!workingSettings.dpiEnabled(j)) {
        workingSettings.dpiEnabled(j) = 1;
        return;
    }
    workingSettings.dpiEnabled(j) = 0;
    if (workingSettings.DPI_LEVEL != j)
        return;
    for (int k = 1; k < kDpiLevelCount; ++k) {
        const int level = (j + k) % kDpiLevelCount;
        workingSettings.DPI_LEVEL = level;
        if (workingSettings.dpiEnabled(level))
            return;
    }
    // The last enabled level cannot be disabled.
    workingSettings.DPI_LEVEL = j;
    workingSettings.dpiEnabled(j) = 1;
}

void SettingsModel::selectDpiLevel(int j)
{
    if (!validLevel(j))
        return;
    std::lock_guard lock(settingsLock);
    if (workingSettings.dpiEnabled(j))
        workingSettings.DPI_LEVEL = j;
}

void SettingsModel::setWheelStatus(int value)
{
    std::lock_guard lock(settingsLock);
    workingSettings.WHEEL_STATUS = value;
}

void SettingsModel::setLedStatus(int mode)
{
    std::lock_guard lock(settingsLock);
    workingSettings.LED_STATUS = static_cast<std::uint8_t>(mode);
}

void SettingsModel::stepDpiLevel(int role)
{
    if (role == 0)
        return;
    std::lock_guard lock(settingsLock);
    const int current = workingSettings.DPI_LEVEL;
    if (role == -1) {
        for (int level = std::min(current, kDpiLevelCount) - 1; level >= 0; --level) {
            if (workingSettings.dpiEnabled(level)) {
                workingSettings.DPI_LEVEL = level;
                return;
            }
        }
    } else if (role == 1) {
        for (int level = std::max(current, -1) + 1; level < kDpiLevelCount; ++level) {
            if (workingSettings.dpiEnabled(level)) {
                workingSettings.DPI_LEVEL = level;
                return;
            }
        }
    } else {
        // Cycle: the levels after the current one, wrapping, the current one last. A level index
        // out of range (only possible when set directly) starts the search at level 0.
        const int base = validLevel(current) ? current : -1;
        for (int k = 1; k <= kDpiLevelCount; ++k) {
            const int level = (base + k) % kDpiLevelCount;
            if (workingSettings.dpiEnabled(level)) {
                workingSettings.DPI_LEVEL = level;
                return;
            }
        }
    }
}

void SettingsModel::setFactoryProfile()
{
    std::lock_guard lock(settingsLock);
    for (int n = 1; n <= kButtonCount; ++n)
        workingSettings.button(n) = kFactoryButtons[n - 1];
    workingSettings.WHEEL_STATUS = 0;
    workingSettings.DPI_LEVEL = 0;
    for (int j = 0; j < kDpiLevelCount; ++j) {
        companions.appliedDpi[j] = kFactorySteps[j];
        workingSettings.dpiStep(j) = kFactorySteps[j];
        workingSettings.dpiEnabled(j) = 1;
        companions.dpiChoice[j] = choiceFor(j, kFactorySteps[j]);
    }
    workingSettings.LED_STATUS = 0;
}

ProfileSettings SettingsModel::snapshot()
{
    std::lock_guard lock(settingsLock);
    return workingSettings;
}

std::vector<ProfileFault> profileFaults(const ProfileSettings& settings)
{
    using Kind = ProfileFault::Kind;
    std::vector<ProfileFault> faults;
    bool anyEnabled = false;
    for (int j = 0; j < kDpiLevelCount; ++j) {
        if (settings.dpiStep(j) > 4)
            faults.push_back({Kind::DpiStepOutOfRange, j});
        anyEnabled = anyEnabled || settings.dpiEnabled(j) != 0;
    }
    if (!anyEnabled)
        faults.push_back({Kind::NoLevelEnabled});
    if (!validLevel(settings.DPI_LEVEL))
        faults.push_back({Kind::LevelOutOfRange});
    else if (anyEnabled && settings.dpiEnabled(settings.DPI_LEVEL) == 0)
        faults.push_back({Kind::LevelNotEnabled, settings.DPI_LEVEL});
    if (settings.WHEEL_STATUS != 0 && settings.WHEEL_STATUS != 1)
        faults.push_back({Kind::WheelOutOfRange});
    if (settings.LED_STATUS > 3)
        faults.push_back({Kind::LedOutOfRange});
    if (!hasLeftClick(settings))
        faults.push_back({Kind::NoLeftClick});
    return faults;
}

ProfileSettings repairedProfile(ProfileSettings settings)
{
    for (int j = 0; j < kDpiLevelCount; ++j) {
        if (settings.dpiStep(j) > 4)
            settings.dpiStep(j) = 1; // 1200 dots per inch, what the window shows for such a step
        // The store only ever yields 0 or 1; a record built elsewhere is normalised the same way.
        settings.dpiEnabled(j) = settings.dpiEnabled(j) != 0 ? 1 : 0;
    }
    if (settings.LED_STATUS > 3)
        settings.LED_STATUS = 0;
    if (settings.WHEEL_STATUS != 0 && settings.WHEEL_STATUS != 1)
        settings.WHEEL_STATUS = 0; // the factory setting; only 0 and 1 mean anything to the mouse

    bool anyEnabled = false;
    for (int j = 0; j < kDpiLevelCount; ++j)
        anyEnabled = anyEnabled || settings.dpiEnabled(j);
    if (!anyEnabled)
        settings.dpiEnabled(validLevel(settings.DPI_LEVEL) ? settings.DPI_LEVEL : 0) = 1;
    if (!validLevel(settings.DPI_LEVEL) || !settings.dpiEnabled(settings.DPI_LEVEL)) {
        for (int j = 0; j < kDpiLevelCount; ++j) {
            if (settings.dpiEnabled(j)) {
                settings.DPI_LEVEL = j;
                break;
            }
        }
    }
    if (!hasLeftClick(settings))
        settings.K1 = kLeftClick;
    return settings;
}

} // namespace virevur
