#pragma once

#include "profiles/ProfileSettings.h"

namespace virevur
{

// What the driver thread asks of the settings model, the profile store and the uploader. The
// program binds these to the real objects (driver/ProfileDriverServices.h); tests record calls.
// All are called on the driver thread.
class DriverServices
{
public:
    virtual ~DriverServices() = default;

    // Called with settingsLock held.
    virtual void stepDpiLevel(int role) = 0;
    virtual void sendDpiLedReport() = 0;
    virtual void saveDpiLevel(ProfileSlot slot) = 0;
    virtual void loadProfile(ProfileSlot slot) = 0;

    // Called without settingsLock held: the upload takes the lock itself and must be able to
    // release it completely while its colour-key message waits for the user.
    virtual void uploadSettings() = 0;
};

} // namespace virevur
