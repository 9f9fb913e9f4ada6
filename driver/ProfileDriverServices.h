#pragma once

#include "device/SettingsUploader.h"
#include "driver/DriverServices.h"
#include "profiles/ProfileStore.h"

namespace virevur
{

// The driver thread's services as the program provides them: the DPI step of the settings
// model, the profile store ("config.ini") and the settings upload.
class ProfileDriverServices final : public DriverServices
{
public:
    ProfileDriverServices(ProfileStore& store, SettingsUploader& uploader)
        : m_store(store), m_uploader(uploader)
    {
    }

    void stepDpiLevel(int role) override { m_store.model().stepDpiLevel(role); }
    void sendDpiLedReport() override { m_uploader.sendDpiLedReport(); }
    void saveDpiLevel(ProfileSlot slot) override { m_store.saveDpiLevel(slot); }
    void loadProfile(ProfileSlot slot) override { m_store.loadProfile(slot); }
    void uploadSettings() override { m_uploader.uploadSettings(); }

private:
    ProfileStore& m_store;
    SettingsUploader& m_uploader;
};

} // namespace virevur
