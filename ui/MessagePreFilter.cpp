#include "ui/MessagePreFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace virevur
{

std::uint32_t virtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Letters and digits have the same codes in both.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<std::uint32_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kVirtualKeyReturn;
    case Qt::Key_Escape:
        return kVirtualKeyEscape;
    case Qt::Key_Space:
        return 32;
    default:
        return 0;
    }
}

KeyMessage keyMessageOf(const QKeyEvent& event)
{
    const std::uint32_t key = virtualKeyOf(event);
    // The platform reports keys pressed with Alt, and F10, as system keys.
    const bool system = (event.modifiers() & Qt::AltModifier) || key == kVirtualKeyF10;
    const bool down = event.type() == QEvent::KeyPress;
    using Kind = KeyMessage::Kind;
    return {down ? (system ? Kind::SysKeyDown : Kind::KeyDown)
                 : (system ? Kind::SysKeyUp : Kind::KeyUp),
            key};
}

MessagePreFilter::MessagePreFilter(QWidget& mainWindow) : m_window(&mainWindow)
{
    qApp->installEventFilter(this);
}

MessagePreFilter::~MessagePreFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool MessagePreFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches the main window's platform window first, once per event, and from there its
    // widgets: that is the one place to look before dispatch.
    QWidget* window = m_window.data();
    if (!window || watched != window->windowHandle())
        return false;
    const QEvent::Type type = event->type();
    const bool isRecording = recording && recording();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto& keyEvent = *static_cast<QKeyEvent*>(event);
        const KeyMessage message = keyMessageOf(keyEvent);
        const bool repeatRelease = type == QEvent::KeyRelease && keyEvent.isAutoRepeat();
        if (isRecording && recordKeyMessage && !repeatRelease) {
            KeyMessage recorded = message;
            if (recordedVirtualKey) {
                if (const std::uint32_t key = recordedVirtualKey(keyEvent))
                    recorded.firstParameter = key;
            }
            recordKeyMessage(recorded);
        }
        if (type == QEvent::KeyPress && message.firstParameter == kVirtualKeyEscape &&
            closeOpenLists)
            closeOpenLists();
        // With a pop-up open (a menu, a list) the key is the pop-up's: on Wayland it still
        // arrives through this window, which keeps the keyboard focus.
        if (QApplication::activePopupWidget())
            return false;
        return keyRuleConsumes(message);
    }
    if (type == QEvent::MouseButtonRelease && !isRecording &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && advancedPageShown &&
        advancedPageShown() && rightButtonReleased) {
        rightButtonReleased(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    return false;
}

} // namespace virevur
