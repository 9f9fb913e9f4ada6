#include "profiles/ProfileStore.h"

#include "../TempDir.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <thread>

namespace virevur
{
namespace
{

// The window thread saves and loads while the driver thread steps the DPI level and saves it,
// as happens when the user presses a DPI button during a profile switch. Every load must see a
// whole profile and the file must stay a valid store.
TEST(ProfileStoreThreadsTest, SavesLoadsAndDpiStepsInterleaveSafely)
{
    test::TempDir dir;
    SettingsModel model;
    ProfileStore store(model, dir / "config.ini");
    model.setFactoryProfile();
    store.saveProfile(1);

    std::thread window([&] {
        for (int i = 0; i < 100; ++i) {
            store.saveProfile(1);
            store.loadProfile(1);
            model.setButtonFunction(1 + i % 7, 31);
            std::lock_guard lock(model.settingsLock);
            EXPECT_EQ(repairedProfile(model.workingSettings), model.workingSettings);
        }
    });
    std::thread driver([&] {
        for (int i = 0; i < 100; ++i) {
            std::lock_guard lock(model.settingsLock);
            model.stepDpiLevel(2);
            store.saveDpiLevel(1);
        }
    });
    window.join();
    driver.join();

    const ProfileSettings stored =
        ProfileStore::readProfileSection(IniDocument::load(dir / "config.ini"), "Config1");
    EXPECT_EQ(repairedProfile(stored), stored);
    EXPECT_EQ(stored.DPI_LEVEL, model.snapshot().DPI_LEVEL);
}

} // namespace
} // namespace virevur
