#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace virevur
{

// Desktop notifications (the freedesktop notification service on Linux). Window thread.
class DesktopNotifier
{
public:
    // The service's number for a shown notification; 0 names none.
    using NotificationId = std::uint32_t;
    // Runs on the window thread once the service has answered: the shown notification's id, or
    // nothing when no service answered or it refused. Not run once the notifier is gone.
    using Answer = std::function<void(std::optional<NotificationId>)>;

    virtual ~DesktopNotifier() = default;

    // Shows summary as a notification of the program, in place of notification replacesId when
    // that is not 0. Returns at once; answer may run before it returns.
    virtual void notify(const std::string& summary, NotificationId replacesId, Answer answer) = 0;
};

} // namespace virevur
