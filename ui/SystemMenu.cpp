#include "ui/SystemMenu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace virevur
{

SystemMenu::SystemMenu(QWidget* window) : QMenu(window)
{
    setObjectName(QStringLiteral("SystemMenu"));
    const struct {
        const char* text;
        int command;
    } entries[] = {
        {QT_TRANSLATE_NOOP("SystemMenu", "还原(&R)"), kRestoreCommand},
        {QT_TRANSLATE_NOOP("SystemMenu", "移动(&M)"), kMoveCommand},
        {QT_TRANSLATE_NOOP("SystemMenu", "最小化(&N)"), kMinimiseCommand},
        {nullptr, 0},
        {QT_TRANSLATE_NOOP("SystemMenu", "关闭(&C)\tAlt+F4"), kCloseCommand},
        // The program's own entry, appended after a separator.
        {nullptr, 0},
        {kAboutEntryText, kAboutCommand},
    };
    for (const auto& e : entries) {
        if (!e.text) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(QCoreApplication::translate("SystemMenu", e.text));
        action->setData(e.command);
    }
}

QAction* SystemMenu::entry(int command) const
{
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

int SystemMenu::choose(QPoint global)
{
    const bool minimised = parentWidget() && parentWidget()->isMinimized();
    entry(kRestoreCommand)->setEnabled(minimised);
    entry(kMoveCommand)->setEnabled(!minimised);
    entry(kMinimiseCommand)->setEnabled(!minimised);
    QAction* chosen = exec(global);
    return chosen ? chosen->data().toInt() : 0;
}

bool windowPlacementHonoured()
{
    // A Wayland compositor places every window itself and ignores move(); it also refuses
    // pointer and keyboard grabs outside pop-ups.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowMoveMode::start(QWidget& window)
{
    if (!windowPlacementHonoured()) {
        // The compositor's own interactive move instead, as it offers one.
        if (QWindow* handle = window.windowHandle())
            handle->startSystemMove();
        return;
    }
    auto* mode = new WindowMoveMode(window);
    window.installEventFilter(mode);
    window.grabMouse(Qt::SizeAllCursor);
    window.grabKeyboard();
}

WindowMoveMode::WindowMoveMode(QWidget& window)
    : QObject(&window), m_window(window), m_origin(window.pos()), m_windowAtGrab(window.pos()),
      m_pointerAtGrab(QCursor::pos())
{
}

void WindowMoveMode::finish(bool keep)
{
    if (!keep)
        m_window.move(m_origin);
    m_window.releaseKeyboard();
    m_window.releaseMouse();
    m_window.removeEventFilter(this);
    deleteLater();
}

bool WindowMoveMode::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        m_window.move(m_windowAtGrab + (global - m_pointerAtGrab));
        return true;
    }
    case QEvent::MouseButtonPress:
        finish(true);
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
        return true;
    case QEvent::KeyPress: {
        constexpr int step = 8;
        QPoint by;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            by = QPoint(-step, 0);
            break;
        case Qt::Key_Right:
            by = QPoint(step, 0);
            break;
        case Qt::Key_Up:
            by = QPoint(0, -step);
            break;
        case Qt::Key_Down:
            by = QPoint(0, step);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish(true);
            return true;
        case Qt::Key_Escape:
            finish(false);
            return true;
        default:
            return true;
        }
        m_window.move(m_window.pos() + by);
        m_windowAtGrab += by;
        return true;
    }
    default:
        return false;
    }
}

} // namespace virevur
