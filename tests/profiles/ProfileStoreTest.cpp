#include "profiles/ProfileStore.h"

#include "../TempDir.h"
#include "ProfileFixtures.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace virevur
{
namespace
{

using test::factoryProfile;
using test::readBytes;
using test::TempDir;
using test::withButtons;
using test::withLevels;
using test::writeBytes;

// A profile section as saveProfile writes it, for files written by hand in tests.
std::string section(const std::string& name, const ProfileSettings& p)
{
    std::string s = "[" + name + "]\r\n";
    for (int n = 1; n <= 7; ++n)
        s += "K" + std::to_string(n) + "=" + std::to_string(p.button(n)) + "\r\n";
    s += "DPI_LEVEL=" + std::to_string(p.DPI_LEVEL) + "\r\n";
    s += "WHEEL_STATUS=" + std::to_string(p.WHEEL_STATUS) + "\r\n";
    for (int j = 0; j < 4; ++j) {
        s += "DPI_SET" + std::to_string(j + 1) + "=" + std::to_string(p.dpiStep(j)) + "\r\n";
        s += "DPI_SET_EN" + std::to_string(j + 1) + "=" + std::to_string(p.dpiEnabled(j)) + "\r\n";
    }
    s += "LED_STATUS=" + std::to_string(p.LED_STATUS) + "\r\n";
    return s;
}

class ProfileStoreTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::filesystem::path config = dir / "config.ini";
    SettingsModel model;
    ProfileStore store{model, config};
};

TEST_F(ProfileStoreTest, ReadsValuesCutToTheirBuffers)
{
    const IniDocument document = IniDocument::parse("[Config2]\r\nK1=12345\r\nK3=-1\r\n"
                                                    "DPI_SET1=300\r\nDPI_SET_EN2=2\r\n"
                                                    "DPI_SET3=123456789012\r\nK4=abc\r\n"
                                                    "LED_STATUS=258\r\nDPI_LEVEL= 2x\r\n");
    const ProfileSettings p = ProfileStore::readProfileSection(document, "Config2");
    EXPECT_EQ(p.K1, 1234);
    EXPECT_EQ(p.K3, -1);
    EXPECT_EQ(p.K4, 0);
    EXPECT_EQ(p.DPI_SET1, 44);              // 300 mod 256
    EXPECT_EQ(p.DPI_SET_EN2, 1);            // any non-zero number enables
    EXPECT_EQ(p.DPI_SET3, 123456789 % 256); // nine characters of the DPI pairs are read
    EXPECT_EQ(p.LED_STATUS, 2);
    EXPECT_EQ(p.DPI_LEVEL, 2);
}

TEST_F(ProfileStoreTest, LoadRepairsAndSetsCompanions)
{
    writeBytes(config, "[Config2]\r\nK1=12345\r\nK2=1\r\nK3=-1\r\nDPI_SET1=300\r\n"
                       "DPI_SET2=3\r\nDPI_SET_EN2=2\r\nDPI_LEVEL=1\r\n");
    model.companions.appliedLed = 3;
    model.currentProfile = 4;
    store.loadProfile(2);
    const ProfileSettings& p = model.workingSettings;
    EXPECT_EQ(p.K1, 1234);
    EXPECT_EQ(p.K2, 1);
    EXPECT_EQ(p.K3, -1);
    EXPECT_EQ(p.DPI_SET1, 1); // step 44 is out of range: 1200 dots per inch
    EXPECT_EQ(p.DPI_LEVEL, 1);
    EXPECT_EQ(model.companions.appliedDpi, (std::array<std::uint8_t, 4>{1, 3, 0, 0}));
    EXPECT_EQ(model.companions.dpiChoice, (std::array<std::int32_t, 4>{46, 53, 55, 60}));
    EXPECT_EQ(model.companions.appliedLed, 3);
    EXPECT_EQ(model.currentProfile, 4);
}

TEST_F(ProfileStoreTest, MissingFileOrSectionLoadsTheRepairedZeroProfile)
{
    ProfileSettings expected;
    expected.K1 = 1;          // the mouse keeps a left click
    expected.DPI_SET_EN1 = 1; // and one enabled level, the current one
    store.loadProfile(3);
    EXPECT_EQ(model.workingSettings, expected);
    writeBytes(config, section("Config2", factoryProfile()));
    store.loadProfile(3);
    EXPECT_EQ(model.workingSettings, expected);
    EXPECT_EQ(model.companions.dpiChoice, (std::array<std::int32_t, 4>{45, 50, 55, 60}));
}

TEST_F(ProfileStoreTest, SaveWritesANewSectionInKeyOrder)
{
    model.setFactoryProfile();
    model.setDpiStep(3, 3); // edited, not yet applied: the edited step is saved
    store.saveProfile(1);
    ProfileSettings expected = factoryProfile();
    expected.DPI_SET4 = 3;
    EXPECT_EQ(readBytes(config), section("Config1", expected));
    EXPECT_EQ(model.companions.appliedDpi[3], 0);
}

TEST_F(ProfileStoreTest, SaveReplacesInPlaceAndKeepsTheRest)
{
    const std::string head = "; Virevur\r\n[Init]\r\nCurConfig=2\r\n\r\n";
    const std::string tail = "\r\n[CfgReset2]\r\nK1=1\r\n[Custom]\r\nmine = yes\r\n";
    writeBytes(config, head + "[Config2]\r\nLED_STATUS=3\r\nK1=9\r\nextra=1\r\n" + tail);
    model.workingSettings = withButtons(factoryProfile(), {5, 1, 2, 3, 4, 5, 6});
    model.workingSettings.LED_STATUS = 2;
    store.saveProfile(2);
    const std::string bytes = readBytes(config);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_NE(bytes.find("[Config2]\r\nLED_STATUS=2\r\nK1=5\r\nextra=1\r\nK2=1\r\nK3=2\r\n"),
              std::string::npos)
        << bytes;
    ProfileSettings reloaded =
        ProfileStore::readProfileSection(IniDocument::load(config), "Config2");
    EXPECT_EQ(reloaded, model.workingSettings);
}

TEST_F(ProfileStoreTest, SaveDpiLevelWritesOnlyThatKey)
{
    writeBytes(config, section("Config6", factoryProfile()));
    model.workingSettings = withButtons(factoryProfile(), {1, 1, 1, 1, 1, 1, 1});
    model.workingSettings.DPI_LEVEL = 3;
    store.saveDpiLevel(6);
    ProfileSettings expected = factoryProfile();
    expected.DPI_LEVEL = 3;
    EXPECT_EQ(readBytes(config), section("Config6", expected));
}

TEST_F(ProfileStoreTest, CurrentProfileNumber)
{
    EXPECT_EQ(store.readCurrentProfileNumber(), 0);
    store.writeCurrentProfileNumber(3);
    EXPECT_EQ(readBytes(config), "[Init]\r\nCurConfig=3\r\n");
    EXPECT_EQ(store.readCurrentProfileNumber(), 3);
    writeBytes(config, "[init]\ncurconfig=12345\n");
    EXPECT_EQ(store.readCurrentProfileNumber(), 1234);
}

TEST_F(ProfileStoreTest, FailedSaveChangesNothing)
{
    const std::string old = section("Config1", factoryProfile()) + "; note\r\n";
    writeBytes(config, old);
    std::filesystem::permissions(config, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    model.workingSettings = withButtons(factoryProfile(), {1, 2, 3, 4, 5, 6, 7});
    const ProfileSettings edited = model.workingSettings;
    EXPECT_FALSE(store.saveProfile(1));
    store.saveDpiLevel(1);
    EXPECT_FALSE(store.writeCurrentProfileNumber(2));
    EXPECT_EQ(readBytes(config), old);
    EXPECT_EQ(model.workingSettings, edited);

    EXPECT_FALSE(store.exportProfile(dir / "no/such/folder/out.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    EXPECT_FALSE(store.exportProfile(config)) << "a read-only file is never written";
}

TEST_F(ProfileStoreTest, RestoreDefaultsWithProfileThreeCurrent)
{
    // Distinct factory values for profiles 2 to 5; profile 5's reset section is missing.
    const ProfileSettings reset2 = withButtons(factoryProfile(), {1, 2, 3, 4, 5, 6, 7});
    ProfileSettings reset3 = withLevels(factoryProfile(), {0, 1, 1, 0}, 2);
    reset3.LED_STATUS = 2;
    reset3.WHEEL_STATUS = 1;
    reset3.DPI_SET3 = 3;
    const ProfileSettings reset4 = withButtons(factoryProfile(), {7, 7, 7, 1, 7, 7, 7});
    std::string file = "[Init]\r\nCurConfig=3\r\n";
    file += section("Config1", withButtons(factoryProfile(), {9, 9, 9, 9, 9, 9, 1}));
    file += section("Config3", withButtons(factoryProfile(), {8, 8, 8, 8, 8, 8, 1}));
    file +=
        section("CfgReset2", reset2) + section("CfgReset3", reset3) + section("CfgReset4", reset4);
    writeBytes(config, file);

    model.currentProfile = 3;
    model.companions.appliedLed = 1;
    std::vector<std::string> calls;
    bool lockFreeDuringHooks = true;
    const auto lockIsFree = [this] {
        return std::async(std::launch::async,
                          [this] {
                              if (!model.settingsLock.try_lock())
                                  return false;
                              model.settingsLock.unlock();
                              return true;
                          })
            .get();
    };
    store.restoreMacrosHook = [&] {
        calls.push_back("macros");
        lockFreeDuringHooks = lockFreeDuringHooks && lockIsFree();
    };
    store.uploadHook = [&] {
        calls.push_back("upload");
        lockFreeDuringHooks = lockFreeDuringHooks && lockIsFree();
        EXPECT_EQ(model.workingSettings, reset3); // what the upload sends
        store.saveProfile(6);                     // as the real upload does
    };
    store.restoreDefaults();

    EXPECT_EQ(calls, (std::vector<std::string>{"macros", "upload"}));
    EXPECT_TRUE(lockFreeDuringHooks);
    EXPECT_EQ(model.workingSettings, reset3);
    EXPECT_EQ(model.companions.appliedDpi, (std::array<std::uint8_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(model.companions.appliedLed, 1);

    const IniDocument stored = IniDocument::load(config);
    const auto profile = [&](const char* name) {
        return ProfileStore::readProfileSection(stored, name);
    };
    ProfileSettings zero5;
    EXPECT_EQ(profile("Config1"), factoryProfile());
    EXPECT_EQ(profile("Config2"), reset2);
    EXPECT_EQ(profile("Config3"), reset3);
    EXPECT_EQ(profile("Config4"), reset4);
    EXPECT_EQ(profile("Config5"), repairedProfile(zero5));
    EXPECT_EQ(profile("Config6"), reset3);
    EXPECT_EQ(profile("CfgReset3"), reset3); // never written
    EXPECT_EQ(stored.read("Init", "CurConfig", 5), "3");
}

TEST_F(ProfileStoreTest, ExportThenImportGivesEveryFieldBack)
{
    const auto exchange = dir / "mine.ini";
    const std::string other = "[Config2]\r\nK1=5\r\n";
    writeBytes(exchange, other);

    ProfileSettings p =
        withLevels(withButtons(factoryProfile(), {2, 41, 1, 31, 40, 6, 17}), {0, 1, 0, 1}, 3);
    p.WHEEL_STATUS = 1;
    p.LED_STATUS = 3;
    p.DPI_SET1 = 0, p.DPI_SET2 = 4, p.DPI_SET3 = 3, p.DPI_SET4 = 2;
    model.workingSettings = p;
    EXPECT_TRUE(store.exportProfile(exchange));
    EXPECT_EQ(readBytes(exchange), other + section("Config7", p));

    SettingsModel other_model;
    other_model.companions.appliedLed = 2;
    other_model.currentProfile = 5;
    ProfileStore other_store(other_model, config);
    EXPECT_TRUE(other_store.importProfile(exchange));
    EXPECT_EQ(other_model.workingSettings, p);
    EXPECT_EQ(other_model.companions.appliedDpi, (std::array<std::uint8_t, 4>{0, 4, 3, 2}));
    EXPECT_EQ(other_model.companions.dpiChoice, (std::array<std::int32_t, 4>{45, 54, 58, 62}));
    EXPECT_EQ(other_model.companions.appliedLed, 2);
    EXPECT_EQ(other_model.currentProfile, 5);
    EXPECT_FALSE(std::filesystem::exists(config)); // import saves nothing
}

// A file without a profile leaves the settings on screen, unsaved edits included, as they were;
// an empty exchange section is a profile (of zeros, repaired).
TEST_F(ProfileStoreTest, ImportWithoutExchangeSectionChangesNothing)
{
    const auto copy = dir / "copy.ini";
    writeBytes(copy, section("Config2", factoryProfile()));
    const auto folder = dir / "folder.ini";
    std::filesystem::create_directory(folder);
    model.workingSettings = withButtons(factoryProfile(), {2, 41, 1, 31, 40, 6, 17});
    model.companions.appliedDpi = {1, 2, 3, 4};
    const SettingsCompanions companions = model.companions;
    const ProfileSettings edited = model.workingSettings;
    for (const auto& file : {copy, folder, dir / "missing.ini"}) {
        EXPECT_FALSE(store.importProfile(file)) << file;
        EXPECT_EQ(model.workingSettings, edited) << file;
        EXPECT_EQ(model.companions.appliedDpi, companions.appliedDpi) << file;
        EXPECT_EQ(model.companions.dpiChoice, companions.dpiChoice) << file;
    }

    const auto empty = dir / "empty.ini";
    writeBytes(empty, "[config7]\r\n");
    EXPECT_TRUE(store.importProfile(empty));
    EXPECT_EQ(model.workingSettings, repairedProfile(ProfileSettings{}));
}

} // namespace
} // namespace virevur
