#pragma once

#include "platform/DataPaths.h"
#include "platform/Hid.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace virevur::ctl
{

struct Context;

// Pixel size of a decoded picture.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// What the verbs reach beyond their arguments: the mouse, the program's paths, the system's
// folders and the desktop. defaultServices() gives the real ones; the parts that need Qt are
// added by addQtServices() in builds with the window; tests put fakes in their place.
struct Services {
    // The HID service through which `apply` and `profile use` find the mouse.
    std::function<std::unique_ptr<HidBackend>()> openHid;

    // The program's data paths as the program decides them, without seeding the user's folder.
    std::function<ProgramPaths()> programPaths;

    // The folder that stands for "/" when the doctor looks at the system (/sys, /dev, the udev
    // rule folders): "/" normally; the environment variable VIREVUR_SYSTEM_ROOT puts a prepared
    // tree in its place.
    std::filesystem::path systemRoot = "/";

    // The size of a skin picture, or nothing when it is missing or cannot be decoded. Unset when
    // the tool is built without Qt: pictures are then checked for their presence only.
    std::function<std::optional<PictureSize>(const std::filesystem::path&)> pictureSize;

    // Whether a StatusNotifierWatcher (the tray host of most desktops) is on the session bus;
    // nothing when there is no session bus or the tool cannot ask (built without Qt).
    std::function<std::optional<bool>()> statusNotifierWatcher;

    // Whether an XEmbed notification area owns the system tray selection of the X display's
    // default screen; nothing when no X display answers.
    std::function<std::optional<bool>()> xembedTray;

    // `skin render DIR PAGE OUT.png [option...]` (arguments after "render"); unset when the tool
    // is built without Qt.
    std::function<int(const std::vector<std::string>& arguments, const Context& context)>
        renderSkin;
};

// The real services of this process (without the Qt parts).
Services defaultServices();

// Adds the parts that need Qt (picture sizes, the session bus, skin rendering). Defined by the
// Qt part of the tool, or as nothing in builds without the window.
void addQtServices(Services& services);

// What one verb is given besides its arguments.
struct Context {
    std::ostream& out;
    std::ostream& err;
    const Services& services;
};

} // namespace virevur::ctl
