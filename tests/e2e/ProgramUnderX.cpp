#include "tests/e2e/ProgramUnderX.h"

#include "tests/QtTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace virevur::test
{

ProgramUnderX::ProgramUnderX()
{
    copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), m_dir.path());
    m_runtime = std::make_unique<ProgramRuntime>(m_mouse, m_dir.path().toStdString(), m_input,
                                                 m_shell, &m_clock);
    qApp->installEventFilter(this);
}

ProgramUnderX::~ProgramUnderX()
{
    qApp->removeEventFilter(this);
    Program& program = m_runtime->program();
    if (!program.ended())
        program.closeProgram();
    // The driver thread's read returns once the mouse is gone; the animation threads end at
    // their next look at the page, which comes at once when their waits are cut short.
    m_mouse.unplug();
    program.flags().currentPage = UiPage::Advanced;
    m_clock.wakeAll();
    waitFor([&] {
        return !program.flags().blinkRunning.load() && !program.flags().indicatorRunning.load();
    });
    m_runtime.reset();
}

bool ProgramUnderX::available()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && XTestDriver().isOpen();
}

bool ProgramUnderX::start()
{
    if (!m_runtime->initialise())
        return false;
    QWidget& window = program().window();
    window.activateWindow();
    window.raise();
    return waitFor([&] { return window.isVisible() && window.isActiveWindow(); });
}

QPoint ProgramUnderX::globalPoint(QPoint clientPoint) const
{
    return m_runtime->program().window().mapToGlobal(clientPoint);
}

QPoint ProgramUnderX::centre(const SkinEntry& entry)
{
    return {entry.x + entry.width / 2, entry.y + entry.height / 2};
}

bool ProgramUnderX::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWidgetType())
            m_seen.push_back(event->type());
        break;
    default:
        break;
    }
    return false;
}

bool ProgramUnderX::waitForEvent(QEvent::Type type, std::size_t from, int milliseconds)
{
    const bool arrived = waitFor(
        [&] {
            return std::find(m_seen.begin() + static_cast<std::ptrdiff_t>(from), m_seen.end(),
                             type) != m_seen.end();
        },
        milliseconds);
    // What the event set off (repaints, queued calls) runs before the test looks.
    settle(10);
    return arrived;
}

void ProgramUnderX::moveTo(QPoint clientPoint)
{
    moveToGlobal(globalPoint(clientPoint));
}

void ProgramUnderX::moveToGlobal(QPoint global)
{
    if (global == m_lastGlobal)
        return; // the server reports no motion to the same place
    const std::size_t from = m_seen.size();
    m_x.movePointer(global.x(), global.y());
    m_lastGlobal = global;
    waitForEvent(QEvent::MouseMove, from);
}

void ProgramUnderX::press(int button)
{
    const std::size_t from = m_seen.size();
    m_x.pressButton(button);
    waitForEvent(QEvent::MouseButtonPress, from);
}

void ProgramUnderX::release(int button, Delivery delivery)
{
    const std::size_t from = m_seen.size();
    m_x.releaseButton(button);
    if (delivery == Delivery::ToWidget)
        waitForEvent(QEvent::MouseButtonRelease, from);
    else
        settle(50);
}

void ProgramUnderX::click(QPoint clientPoint, int button)
{
    clickGlobal(globalPoint(clientPoint), button);
}

void ProgramUnderX::clickGlobal(QPoint globalPoint, int button)
{
    moveToGlobal(globalPoint);
    press(button);
    release(button);
}

namespace
{
// The pop-up menu or modal dialog that has the user's attention, if any.
QWidget* activeDialog()
{
    QWidget* dialog = QApplication::activePopupWidget();
    return dialog ? dialog : QApplication::activeModalWidget();
}
} // namespace

void ProgramUnderX::whenModalShown(std::function<void(QWidget& dialog)> act)
{
    auto* poll = new QTimer(this);
    QElapsedTimer waited;
    waited.start();
    // One already up when the call is made (the caller's own) is not the one meant.
    const QPointer<QWidget> before = activeDialog();
    QObject::connect(poll, &QTimer::timeout, this, [poll, waited, before, act = std::move(act)] {
        QWidget* dialog = activeDialog();
        const bool shown = dialog && dialog != before && dialog->isVisible() &&
                           dialog->windowHandle() && dialog->windowHandle()->isExposed();
        if (!shown && waited.elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        if (shown)
            act(*dialog);
    });
    poll->start(10);
}

void ProgramUnderX::tapKey(unsigned long keysym)
{
    const std::size_t from = m_seen.size();
    m_x.pressKey(keysym);
    waitForEvent(QEvent::KeyPress, from);
    const std::size_t released = m_seen.size();
    m_x.releaseKey(keysym);
    waitForEvent(QEvent::KeyRelease, released);
}

void ProgramUnderX::typeText(const std::string& text)
{
    for (const char c : text) {
        const std::size_t from = m_seen.size();
        m_x.typeText(std::string(1, c));
        waitForEvent(QEvent::KeyRelease, from);
    }
}

void ProgramUnderX::settle(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

} // namespace virevur::test
