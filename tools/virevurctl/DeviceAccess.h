#pragma once

#include "device/DeviceLink.h"
#include "platform/Hid.h"
#include "profiles/ProfileStore.h"

#include <ostream>
#include <string>

namespace virevur::ctl
{

// Whether the mouse can take an upload.
enum class MouseState {
    Absent,     // no interface of the mouse with its configuration collection
    Unwritable, // found, but its configuration collection cannot be opened for writing
    Ready,
};

// Scans hid for the mouse as the program does (the link keeps what the scan opened).
MouseState findMouse(HidBackend& hid, DeviceLink& link);

// One line that says why the mouse cannot take an upload; empty for Ready.
std::string mouseStateReason(MouseState state, const DeviceLink& link);

// What the program does at start-up after the scan: the profile named by "CurConfig" is loaded
// and uploaded, which also records it in the store ("CurConfig", "Config6", its own section).
// The message of a refused button code becomes a line "refused K<n>: code 19" on err.
void uploadCurrentProfile(ProfileStore& store, DeviceLink& link, HidBackend& hid,
                          std::ostream& err);

} // namespace virevur::ctl
