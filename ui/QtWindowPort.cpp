#include "ui/QtWindowPort.h"

#include "ui/Translations.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

namespace virevur
{

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Whether the window is shown, for workers to read: set from the window's show and hide events,
// which come before the paint of a window being shown, so a worker that saw the window hidden
// after changing what it shows finds the change in that paint.
class QtWindowPort::VisibilityWatch : public QObject
{
public:
    explicit VisibilityWatch(bool shown) : shown(shown) {}
    std::atomic<bool> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown.store(true);
        else if (event->type() == QEvent::Hide)
            shown.store(false);
        return QObject::eventFilter(watched, event);
    }
};

QtWindowPort::QtWindowPort(QWidget* window, QString caption)
    : m_window(window), m_caption(std::move(caption)),
      m_visibility(std::make_unique<VisibilityWatch>(window && window->isVisible()))
{
    if (window)
        window->installEventFilter(m_visibility.get());
}

QtWindowPort::~QtWindowPort()
{
    if (QWidget* window = m_window.data())
        window->removeEventFilter(m_visibility.get());
}

void QtWindowPort::present(const QString& text)
{
    if (presenter) {
        presenter(m_caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, m_caption, text, QMessageBox::Ok, m_window.data());
    box.exec();
}

void QtWindowPort::showMessage(std::string_view text)
{
    const QString message = translatedCoreText(text);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        present(message);
        return;
    }
    // Blocks this worker until the window thread has shown and closed the box.
    QMetaObject::invokeMethod(
        app, [this, message] { present(message); }, Qt::BlockingQueuedConnection);
}

void QtWindowPort::requestRepaint()
{
    postRepaint(false);
}

void QtWindowPort::requestPromptRepaint()
{
    postRepaint(true);
}

void QtWindowPort::postRepaint(bool promptOnly)
{
    QWidget* window = m_window.data();
    if (!window || !m_visibility->shown.load())
        return;
    // Posted to the window's thread; dropped when the window is gone by then.
    // promptArea is set before any worker starts, so the copy here races with nothing.
    std::function<QRegion()> area = promptOnly ? promptArea : nullptr;
    QMetaObject::invokeMethod(
        window,
        [window, area = std::move(area)] {
            if (area)
                window->update(area());
            else
                window->update();
        },
        Qt::QueuedConnection);
}

void QtWindowPort::reportMouseChange(const MouseChange& change)
{
    QWidget* window = m_window.data();
    if (!window || !onMouseChange)
        return;
    QMetaObject::invokeMethod(
        window,
        [this, change] {
            if (onMouseChange)
                onMouseChange(change);
        },
        Qt::QueuedConnection);
}

} // namespace virevur
