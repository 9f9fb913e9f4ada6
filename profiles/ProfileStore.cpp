#include "profiles/ProfileStore.h"

#include "platform/IniFile.h"
#include "profiles/Decimal.h"

#include <string>

namespace virevur
{

namespace
{

// Read buffers (characters, terminator included): short keys keep 4 characters, the DPI pairs 9.
constexpr std::size_t kShortBuffer = 5;
constexpr std::size_t kDpiBuffer = 10;

const char* const kInitSection = "Init";
const char* const kCurrentProfileKey = "CurConfig";

// Built per call, never shared between threads.
std::string sectionName(ProfileSlot slot, bool fromReset)
{
    return (fromReset ? "CfgReset" : "Config") + formatDecimal(slot);
}

std::string levelKey(const char* prefix, int j)
{
    return prefix + formatDecimal(j + 1);
}

} // namespace

ProfileStore::ProfileStore(SettingsModel& model, std::filesystem::path configPath)
    : m_model(model), m_configPath(std::move(configPath))
{
}

ProfileSettings ProfileStore::readProfileSection(const IniDocument& document,
                                                 std::string_view section)
{
    const auto number = [&](const std::string& key, std::size_t buffer) {
        return parseDecimal(document.read(section, key, buffer));
    };
    ProfileSettings loaded;
    for (int n = 1; n <= kButtonCount; ++n)
        loaded.button(n) = number("K" + formatDecimal(n), kShortBuffer);
    loaded.WHEEL_STATUS = number("WHEEL_STATUS", kShortBuffer);
    loaded.DPI_LEVEL = number("DPI_LEVEL", kShortBuffer);
    for (int j = 0; j < kDpiLevelCount; ++j) {
        loaded.dpiStep(j) = static_cast<std::uint8_t>(number(levelKey("DPI_SET", j), kDpiBuffer));
        loaded.dpiEnabled(j) = number(levelKey("DPI_SET_EN", j), kDpiBuffer) != 0 ? 1 : 0;
    }
    loaded.LED_STATUS = static_cast<std::uint8_t>(number("LED_STATUS", kShortBuffer));
    return loaded;
}

void ProfileStore::loadProfile(const std::filesystem::path& file, ProfileSlot slot, bool fromReset)
{
    std::lock_guard lock(m_model.settingsLock);
    applyLoaded(readProfileSection(IniDocument::load(file), sectionName(slot, fromReset)));
}

bool ProfileStore::importProfile(const std::filesystem::path& file)
{
    std::lock_guard lock(m_model.settingsLock);
    const IniDocument document = IniDocument::load(file);
    const std::string section = sectionName(kExchangeSlot, false);
    // Loading zeros over the settings on screen would lose the user's unsaved work.
    if (!document.hasSection(section))
        return false;
    applyLoaded(readProfileSection(document, section));
    return true;
}

void ProfileStore::applyLoaded(const ProfileSettings& loaded)
{
    m_model.workingSettings = repairedProfile(loaded);
    for (int j = 0; j < kDpiLevelCount; ++j) {
        const std::uint8_t step = m_model.workingSettings.dpiStep(j);
        m_model.companions.appliedDpi[j] = step;
        m_model.companions.dpiChoice[j] = 45 + 5 * j + step;
    }
}

bool ProfileStore::saveProfile(const std::filesystem::path& file, ProfileSlot slot)
{
    std::lock_guard lock(m_model.settingsLock);
    const ProfileSettings& settings = m_model.workingSettings;
    const std::string section = sectionName(slot, false);
    IniDocument document = IniDocument::load(file);
    for (int n = 1; n <= kButtonCount; ++n)
        document.write(section, "K" + formatDecimal(n), formatDecimal(settings.button(n)));
    document.write(section, "DPI_LEVEL", formatDecimal(settings.DPI_LEVEL));
    document.write(section, "WHEEL_STATUS", formatDecimal(settings.WHEEL_STATUS));
    for (int j = 0; j < kDpiLevelCount; ++j) {
        document.write(section, levelKey("DPI_SET", j), formatDecimal(settings.dpiStep(j)));
        document.write(section, levelKey("DPI_SET_EN", j), settings.dpiEnabled(j) ? "1" : "0");
    }
    document.write(section, "LED_STATUS", formatDecimal(settings.LED_STATUS));
    // The program's own saves carry on with the settings in memory when the file cannot be
    // written; an export tells the user.
    return document.save(file);
}

void ProfileStore::saveDpiLevel(const std::filesystem::path& file, ProfileSlot slot)
{
    std::lock_guard lock(m_model.settingsLock);
    writeProfileString(file, sectionName(slot, false), "DPI_LEVEL",
                       formatDecimal(m_model.workingSettings.DPI_LEVEL));
}

std::int32_t ProfileStore::readCurrentProfileNumber()
{
    std::lock_guard lock(m_model.settingsLock);
    return parseDecimal(
        readProfileString(m_configPath, kInitSection, kCurrentProfileKey, kShortBuffer));
}

void ProfileStore::writeCurrentProfileNumber(std::int32_t number)
{
    std::lock_guard lock(m_model.settingsLock);
    writeProfileString(m_configPath, kInitSection, kCurrentProfileKey, formatDecimal(number));
}

void ProfileStore::restoreDefaults()
{
    {
        std::lock_guard lock(m_model.settingsLock);
        m_model.setFactoryProfile();
        saveProfile(1);
        for (ProfileSlot n = 5; n >= 2; --n) {
            loadProfile(n, true);
            saveProfile(n);
        }
        loadProfile(m_model.currentProfile);
    }
    // Both may show a message box, so the lock is released first.
    if (restoreMacrosHook)
        restoreMacrosHook();
    if (uploadHook)
        uploadHook();
}

} // namespace virevur
