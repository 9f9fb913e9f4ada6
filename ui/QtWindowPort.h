#pragma once

#include "platform/WindowPort.h"

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace virevur
{

// WindowPort on a Qt main window. Messages are boxes with the program's name as caption and one
// OK button, owned by the window; a worker thread's message is handed to the window thread and
// the worker waits until it is dismissed. Repaint requests are posted, never painted on the
// caller's thread. While the window is hidden a repaint request posts nothing at all: the window
// paints everything anew when it is shown, and a blink in the tray must not wake the window thread.
class QtWindowPort : public WindowPort
{
public:
    // caption: the program's name (the executable's file name without extension).
    QtWindowPort(QWidget* window, QString caption);
    ~QtWindowPort() override;

    void showMessage(std::string_view text) override;
    void requestRepaint() override;
    void requestPromptRepaint() override;
    // Posted to the window's thread and handed to onMouseChange there.
    void reportMouseChange(const MouseChange& change) override;

    // Replaces the message box (tests and the demo's log); called on the window thread.
    std::function<void(const QString& caption, const QString& text)> presenter;
    // Receives the changes made on the mouse, on the window thread. Set before the driver thread
    // starts; unset, the changes are dropped.
    std::function<void(const MouseChange& change)> onMouseChange;
    // The prompt's area in window coordinates, asked on the window thread at each prompt repaint.
    // Unset, the prompt's repaint repaints the whole window.
    std::function<QRegion()> promptArea;

    const QString& caption() const { return m_caption; }

private:
    class VisibilityWatch;

    void present(const QString& text);
    // Posts update() (the whole window, or the prompt's area) unless the window is hidden.
    void postRepaint(bool promptOnly);

    QPointer<QWidget> m_window;
    QString m_caption;
    std::unique_ptr<VisibilityWatch> m_visibility;
};

// The program's name as message boxes show it: the executable's file name without extension.
QString programName();

} // namespace virevur
