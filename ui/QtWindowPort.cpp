#include "ui/QtWindowPort.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

namespace virevur
{

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QtWindowPort::QtWindowPort(QWidget* window, QString caption)
    : m_window(window), m_caption(std::move(caption))
{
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
    const QString message = QString::fromUtf8(text);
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
    QWidget* window = m_window.data();
    if (!window)
        return;
    // Posted to the window's thread; dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        window, [window] { window->update(); }, Qt::QueuedConnection);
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
