#pragma once

#include <optional>

namespace virevur
{

// Whether an XEmbed notification area runs on the X display: some client owns the selection
// "_NET_SYSTEM_TRAY_S<n>" of the display's default screen n (the system tray protocol of
// freedesktop.org). Nothing when no display answers. displayName nullptr: $DISPLAY.
std::optional<bool> xembedTrayOwned(const char* displayName = nullptr);

} // namespace virevur
