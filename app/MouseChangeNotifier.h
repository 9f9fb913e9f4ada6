#pragma once

#include "platform/DesktopNotifier.h"
#include "platform/WindowPort.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace virevur
{

// Tells the user of a change made on the mouse (a DPI button, the next-profile function) while
// the window is hidden or minimised and so cannot show it: a desktop notification such as
// "DPI 1600 (level 2)" or "配置3", which takes the place of the one before instead of piling up.
// Key "Notify" of section "Desktop" in config.ini turns this off with 0; it is read at every
// change, so an edit takes effect at once, and a missing or empty key means on. Window thread.
class MouseChangeNotifier
{
public:
    static constexpr const char* kSection = "Desktop";
    static constexpr const char* kKey = "Notify";

    // windowOutOfSight: whether the window is hidden or minimised now.
    MouseChangeNotifier(DesktopNotifier& notifier, std::filesystem::path configPath,
                        std::function<bool()> windowOutOfSight);

    void onMouseChange(const MouseChange& change);

    // The notification's text for a change.
    static std::string text(const MouseChange& change);
    // The text in the program's language, when it is not the source's; text() when unset.
    std::function<std::string(const MouseChange&)> describe;
    // The switch in the configuration file at path.
    static bool enabledIn(const std::filesystem::path& configPath);

private:
    void send(const std::string& text);
    void answered(std::optional<DesktopNotifier::NotificationId> id);

    DesktopNotifier& m_notifier;
    std::filesystem::path m_configPath;
    std::function<bool()> m_windowOutOfSight;
    // The notification shown last, which the next one replaces; 0 before the first.
    DesktopNotifier::NotificationId m_shown = 0;
    // Until the service has said which id it gave, a further change waits here (only the
    // latest), so that it replaces the notification instead of adding a second one.
    bool m_awaitingAnswer = false;
    std::optional<std::string> m_waiting;
    // Answers that arrive after this object is gone are dropped.
    std::shared_ptr<MouseChangeNotifier*> m_self = std::make_shared<MouseChangeNotifier*>(this);
};

} // namespace virevur
