#pragma once

#include "profiles/SettingsModel.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace virevur
{

class IniDocument;

// The profile store "config.ini": sections "Init" (key "CurConfig"), "Config1".."Config6" and
// "CfgReset2".."CfgReset5". Every operation runs under the model's settingsLock (so it may be
// called from the window thread and the driver thread alike), reports nothing and ignores write
// failures, as the rest of the program expects; a failed write leaves the file as it was.
class ProfileStore
{
public:
    ProfileStore(SettingsModel& model, std::filesystem::path configPath);

    const std::filesystem::path& configPath() const { return m_configPath; }

    // Replaces every field of workingSettings, appliedDpi and dpiChoice from the section
    // ("CfgReset" if fromReset, else "Config") + slot of file, then repairs what is out of range
    // (repairedProfile), so an absent section gives zeros with level 1 enabled and K1 = 1.
    // currentProfile, appliedLed and buttonDpiRole are left alone.
    void loadProfile(const std::filesystem::path& file, ProfileSlot slot, bool fromReset = false);
    void loadProfile(ProfileSlot slot, bool fromReset = false)
    {
        loadProfile(m_configPath, slot, fromReset);
    }
    // Writes the 17 keys of section "Config" + slot in one file write. False when the file could
    // not be written (it is then left as it was); the program's own saves carry on regardless.
    bool saveProfile(const std::filesystem::path& file, ProfileSlot slot);
    bool saveProfile(ProfileSlot slot) { return saveProfile(m_configPath, slot); }
    // Writes key DPI_LEVEL of section "Config" + slot and nothing else.
    void saveDpiLevel(const std::filesystem::path& file, ProfileSlot slot);
    void saveDpiLevel(ProfileSlot slot) { saveDpiLevel(m_configPath, slot); }

    // "Init"/"CurConfig": read with a 5-character buffer; written as decimal.
    std::int32_t readCurrentProfileNumber();
    void writeCurrentProfileNumber(std::int32_t number);

    // Profile exchange files (section "Config7"). Export writes that section from workingSettings,
    // creating the file when needed and keeping its other sections; false when the file could not
    // be written. Import loads that section as loadProfile does; a file that cannot be read or
    // holds no such section gives false and leaves every setting as it was.
    bool exportProfile(const std::filesystem::path& file)
    {
        return saveProfile(file, kExchangeSlot);
    }
    bool importProfile(const std::filesystem::path& file);

    // Factory reset of the five profiles, then the macro restore and the upload through the hooks
    // below, in that order. The hooks run after settingsLock has been released, because both may
    // show a message box; an unset hook is skipped. Call without holding settingsLock.
    void restoreDefaults();
    std::function<void()> restoreMacrosHook;
    std::function<void()> uploadHook;

    SettingsModel& model() { return m_model; }

    // The 17 keys of a profile section exactly as stored: read buffers of 5 (10 for the DPI
    // pairs), low 8 bits of steps and LED mode, enable flag = value != 0. No repair; a missing
    // section gives zeros. loadProfile applies repairedProfile to this.
    static ProfileSettings readProfileSection(const IniDocument& document,
                                              std::string_view section);

private:
    // workingSettings, appliedDpi and dpiChoice from a section as read; caller holds the lock.
    void applyLoaded(const ProfileSettings& loaded);

    SettingsModel& m_model;
    std::filesystem::path m_configPath;
};

} // namespace virevur
