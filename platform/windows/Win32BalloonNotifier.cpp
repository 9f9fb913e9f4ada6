#include "platform/windows/Win32BalloonNotifier.h"

#include "platform/Unicode.h"
#include "platform/windows/Win32TrayIcon.h"

#include <string>

namespace virevur
{

void Win32BalloonNotifier::notify(const std::string& summary, NotificationId, Answer answer)
{
    const std::u16string text = utf8ToUtf16(summary);
    const bool shown = m_trayIcon.showBalloon(
        L"Virevur", std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
    if (!answer)
        return;
    if (!shown) {
        answer(std::nullopt);
        return;
    }
    // 0 names no notification: the ids go 1, 2, ... and skip it when they wrap.
    if (++m_lastId == 0)
        ++m_lastId;
    answer(m_lastId);
}

} // namespace virevur
