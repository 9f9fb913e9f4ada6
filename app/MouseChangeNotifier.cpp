#include "app/MouseChangeNotifier.h"

#include "platform/IniFile.h"
#include "profiles/Decimal.h"

namespace virevur
{

MouseChangeNotifier::MouseChangeNotifier(DesktopNotifier& notifier,
                                         std::filesystem::path configPath,
                                         std::function<bool()> windowOutOfSight)
    : m_notifier(notifier), m_configPath(std::move(configPath)),
      m_windowOutOfSight(std::move(windowOutOfSight))
{
}

std::string MouseChangeNotifier::text(const MouseChange& change)
{
    if (change.kind == MouseChange::Kind::Profile)
        return "配置" + std::to_string(change.profile);
    return "DPI " + std::to_string(change.dpi) + " (level " + std::to_string(change.dpiLevel + 1) +
           ")";
}

bool MouseChangeNotifier::enabledIn(const std::filesystem::path& configPath)
{
    const auto value = IniDocument::load(configPath).value(kSection, kKey);
    return !value || value->empty() || parseDecimal(*value) != 0;
}

void MouseChangeNotifier::onMouseChange(const MouseChange& change)
{
    // A window in sight shows the change itself.
    if (!m_windowOutOfSight || !m_windowOutOfSight() || !enabledIn(m_configPath))
        return;
    const std::string summary = describe ? describe(change) : text(change);
    if (m_awaitingAnswer) {
        m_waiting = summary;
        return;
    }
    send(summary);
}

void MouseChangeNotifier::send(const std::string& text)
{
    m_awaitingAnswer = true;
    std::weak_ptr<MouseChangeNotifier*> self = m_self;
    m_notifier.notify(text, m_shown, [self](std::optional<DesktopNotifier::NotificationId> id) {
        if (const auto alive = self.lock())
            (*alive)->answered(id);
    });
}

void MouseChangeNotifier::answered(std::optional<DesktopNotifier::NotificationId> id)
{
    m_awaitingAnswer = false;
    // Without an answer the last shown one (if any) is still the one to replace.
    if (id && *id != 0)
        m_shown = *id;
    if (m_waiting) {
        const std::string next = std::move(*m_waiting);
        m_waiting.reset();
        send(next);
    }
}

} // namespace virevur
