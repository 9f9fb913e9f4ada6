#include "platform/linux/XEmbedTrayProbe.h"

#include <X11/Xlib.h>

#include <string>

namespace virevur
{

std::optional<bool> xembedTrayOwned(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return std::nullopt;
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    // Only if the atom exists: a selection that was never named has no owner, and asking must
    // not leave a new atom on the server.
    const Atom selection = XInternAtom(display, name.c_str(), True);
    const bool owned = selection != None && XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return owned;
}

} // namespace virevur
