#pragma once

#include "platform/WindowPort.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace virevur
{

// WindowPort on a Qt main window. Messages are boxes with the program's name as caption and one
// OK button, owned by the window; a worker thread's message is handed to the window thread and
// the worker waits until it is dismissed. Repaint requests are posted, never painted on the
// caller's thread.
class QtWindowPort : public WindowPort
{
public:
    // caption: the program's name (the executable's file name without extension).
    QtWindowPort(QWidget* window, QString caption);

    void showMessage(std::string_view text) override;
    void requestRepaint() override;
    // Posted to the window's thread and handed to onMouseChange there.
    void reportMouseChange(const MouseChange& change) override;

    // Replaces the message box (tests and the demo's log); called on the window thread.
    std::function<void(const QString& caption, const QString& text)> presenter;
    // Receives the changes made on the mouse, on the window thread. Set before the driver thread
    // starts; unset, the changes are dropped.
    std::function<void(const MouseChange& change)> onMouseChange;

    const QString& caption() const { return m_caption; }

private:
    void present(const QString& text);

    QPointer<QWidget> m_window;
    QString m_caption;
};

// The program's name as message boxes show it: the executable's file name without extension.
QString programName();

} // namespace virevur
