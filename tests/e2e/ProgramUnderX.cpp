#include "tests/e2e/ProgramUnderX.h"

#include "tests/QtTestSupport.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <X11/keysym.h>

namespace virevur::test
{

ProgramUnderX::ProgramUnderX(std::unique_ptr<KeyboardCapture> capture, HidBackend* hid,
                             std::function<void()> unplug, std::optional<UiLanguage> language)
    : m_unplug(std::move(unplug))
{
    copyProgramFolder(QStringLiteral(VIREVUR_TEST_APP_DIR), m_dir.path());
    ProgramPaths paths = ProgramPaths::fromAppDir(m_dir.path().toStdString());
    if (language) {
        // The English variant of the default skin, beside the default one as installed.
        const QDir english(QStringLiteral(VIREVUR_TEST_APP_DIR "/") + kEnglishSkinsFolderName);
        const QDir copy(m_dir.filePath(kEnglishSkinsFolderName));
        QDir().mkpath(copy.path());
        for (const QString& name : english.entryList(QDir::Files))
            QFile::copy(english.filePath(name), copy.filePath(name));
        installTranslators(*QCoreApplication::instance(), *language);
        paths.skinsDir = skinsDirForLanguage(paths, *language);
    }
    m_runtime = std::make_unique<ProgramRuntime>(hid ? *hid : m_mouse, paths, m_input, m_shell,
                                                 nullptr, &m_clock, std::move(capture));
    // The program's end ends no event loop here: the tests that follow in this process still
    // run dialogs and menus, whose loops would return at once after an application exit.
    m_runtime->program().services().programEnded = [] {};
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
    if (m_unplug)
        m_unplug();
    program.flags().currentPage = UiPage::Advanced;
    m_clock.wakeAll();
    waitFor([&] {
        return !program.flags().blinkRunning.load() && !program.flags().indicatorRunning.load();
    });
    m_runtime.reset();
    // The next program in this process speaks the source language again.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

bool ProgramUnderX::available()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && XTestDriver().isOpen();
}

bool ProgramUnderX::start(WindowStart windowStart)
{
    if (!m_runtime->initialise(windowStart))
        return false;
    if (windowStart == WindowStart::Hidden)
        return true;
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
        // The program's windows see every event first; some (Enter and Escape key-downs) the
        // main window keeps from its widgets.
        if (watched->isWidgetType() || watched->isWindowType())
            m_seen.push_back(event->type());
        break;
    default:
        break;
    }
    return false;
}

bool ProgramUnderX::waitForEvent(QEvent::Type type, std::size_t from, int milliseconds)
{
    ++m_actionDepth;
    const bool arrived = waitFor(
        [&] {
            return std::find(m_seen.begin() +
                                 static_cast<std::ptrdiff_t>(std::min(from, m_seen.size())),
                             m_seen.end(), type) != m_seen.end();
        },
        milliseconds);
    // What the event set off (repaints, queued calls) runs before the test looks.
    settle(10);
    if (--m_actionDepth == 0)
        m_seen.clear();
    return arrived;
}

void ProgramUnderX::moveTo(QPoint clientPoint)
{
    moveToScreen(globalPoint(clientPoint));
}

void ProgramUnderX::moveToScreen(QPoint global)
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

void ProgramUnderX::pressAndRelease(int button)
{
    press(button);
    release(button);
}

void ProgramUnderX::click(QPoint clientPoint, int button)
{
    moveTo(clientPoint);
    pressAndRelease(button);
}

void ProgramUnderX::clickScreen(QPoint screenPoint, int button)
{
    moveToScreen(screenPoint);
    pressAndRelease(button);
}

void ProgramUnderX::clickWidget(const QWidget& widget, int button)
{
    clickScreen(widget.mapToGlobal(widget.rect().center()), button);
}

void ProgramUnderX::tapKey(unsigned long keysym)
{
    std::size_t from = m_seen.size();
    m_x.pressKey(keysym);
    waitForEvent(QEvent::KeyPress, from);
    from = m_seen.size();
    m_x.releaseKey(keysym);
    waitForEvent(QEvent::KeyRelease, from);
}

void ProgramUnderX::tapChord(std::initializer_list<unsigned long> keysyms)
{
    const std::size_t from = m_seen.size();
    for (const unsigned long keysym : keysyms)
        m_x.pressKey(keysym);
    for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it)
        m_x.releaseKey(*it);
    waitForEvent(QEvent::KeyRelease, from);
}

void ProgramUnderX::typeText(const std::string& text)
{
    for (const char c : text) {
        const std::size_t from = m_seen.size();
        m_x.typeText(std::string(1, c));
        waitForEvent(QEvent::KeyRelease, from);
    }
}

void ProgramUnderX::whenReady(std::function<bool()> condition, std::function<void()> action)
{
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this,
            [timer, condition = std::move(condition), action = std::move(action)] {
                if (!condition())
                    return;
                timer->stop();
                timer->deleteLater();
                action();
            });
    timer->start();
}

QMenu* ProgramUnderX::openPopupMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QWidget* ProgramUnderX::openModalDialog()
{
    // Only once it has the keyboard, so that typing reaches it.
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && dialog->isVisible() && dialog->isActiveWindow() ? dialog : nullptr;
}

void ProgramUnderX::answerFileDialog(const std::string& name, bool& answered)
{
    whenReady([] { return ProgramUnderX::openModalDialog() != nullptr; },
              [this, name, &answered] {
                  typeText(name);
                  for (int tries = 0; tries < 3 && openModalDialog(); ++tries)
                      tapKey(XK_Return);
                  answered = openModalDialog() == nullptr;
              });
}

bool ProgramUnderX::chooseMenuItems(const QStringList& texts)
{
    QMenu* menu = openPopupMenu();
    for (const QString& text : texts) {
        // Only a menu the server shows takes the pointer's clicks.
        if (!menu || !waitFor([menu] {
                return menu->isVisible() && menu->windowHandle() &&
                       menu->windowHandle()->isExposed();
            }))
            return false;
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().trimmed() == text)
                item = action;
        if (!item)
            return false;
        clickScreen(menu->mapToGlobal(menu->actionGeometry(item).center()));
        menu = item->menu();
    }
    return true;
}

void ProgramUnderX::settle(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

} // namespace virevur::test
