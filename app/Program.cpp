#include "app/Program.h"

#include "app/PowerEvents.h"
#include "app/ProgramSequence.h"
#include "app/QtTrayIcon.h"
#include "ui/MainPainter.h"
#include "ui/ProgramIcon.h"
#include "ui/QtFileDialogs.h"
#include "ui/SystemMenu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

namespace virevur
{

namespace
{

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

// The main window as the tray rules move it.
class Program::MainWindowVisibility final : public TrayWindow
{
public:
    MainWindowVisibility(ZERA_VidurDlg& window, CWyxMenu& trayMenu)
        : m_window(window), m_trayMenu(trayMenu)
    {
    }

    void show() override { m_window.show(); }
    void restore() override { m_window.showNormal(); }
    void minimise() override { m_window.showMinimized(); }
    void hide() override { m_window.hide(); }
    WindowVisibility visibility() const override
    {
        if (m_window.ended() || !m_window.isVisible())
            return WindowVisibility::Hidden;
        return m_window.isMinimized() ? WindowVisibility::Minimised : WindowVisibility::Shown;
    }
    int openTrayMenu() override
    {
        if (!m_trayMenu.subMenu(0))
            return 0;
        const QPoint at = QCursor::pos();
        // A shown window comes to the front with its menu (a second start may have shown it
        // while the icon stays); the popup itself takes the pointer, so that a click anywhere
        // else closes it.
        if (m_window.isVisible())
            m_window.activateWindow();
        return CWyxMenu::commandId(m_trayMenu.execSubMenu(0, at, &m_window));
    }

private:
    ZERA_VidurDlg& m_window;
    CWyxMenu& m_trayMenu;
};

QString Program::insertMousePrompt()
{
    return QString::fromUtf8(ProgramSequence::kInsertMousePrompt.data(),
                             static_cast<qsizetype>(ProgramSequence::kInsertMousePrompt.size()));
}

Program::Program(ProgramPaths paths, ProgramServices services)
    : m_paths(std::move(paths)), m_services(std::move(services)),
      m_fontWarmUp(warmUpMainWindowFont()), m_store(m_model, m_paths.configPath)
{
    m_pictures = std::make_unique<CachedPictures>(toQString(m_paths.skinsDir), m_pictureCache);
    // The menus come before the window and stay until the program ends.
    m_eventMenu = std::make_unique<CWyxMenu>();
    m_trayMenu = std::make_unique<CWyxMenu>();
    m_window = std::make_unique<ZERA_VidurDlg>(m_layout, m_store, m_flags, *m_pictures);
    m_port = std::make_unique<QtWindowPort>(m_window.get(), programName());
    if (m_services.presentMessage)
        m_port->presenter = m_services.presentMessage;
    m_port->promptArea = [this] { return m_window->promptRegion(); };
    m_uploader =
        std::make_unique<SettingsUploader>(m_store, m_link, *m_services.hid, m_flags, *m_port);
    m_uploader->startBlinkThread = [this] { startBlinkThread(); };

    MainWindowHooks& hooks = m_window->hooks;
    hooks.uploadSettings = [this] { m_uploader->uploadSettings(); };
    hooks.startBlinkThread = [this] { startBlinkThread(); };
    hooks.startIndicatorThread = [this] {
        if (m_services.startIndicatorThread)
            m_services.startIndicatorThread();
        else
            m_flags.indicatorRunning = false;
    };
    hooks.closeProgram = [this] { closeProgram(); };
    m_store.uploadHook = [this] { m_uploader->uploadSettings(); };

    if (!m_services.trayIcon) {
        m_ownTrayIcon = std::make_unique<QtTrayIcon>([this] { return m_trayMenu->subMenu(0); },
                                                     [] { return programIcon(); });
        m_services.trayIcon = m_ownTrayIcon.get();
    }
    m_windowVisibility = std::make_unique<MainWindowVisibility>(*m_window, *m_trayMenu);
    m_tray = std::make_unique<TrayIconController>(*m_windowVisibility, m_services.trayIcon);
    m_tray->closeProgram = [this] { closeProgram(); };
    hooks.addTrayIcon = [this] { m_tray->addTrayIcon(); };

    if (!m_services.fileDialogs) {
        m_ownFileDialogs = std::make_unique<QtFileDialogs>(m_window.get());
        m_services.fileDialogs = m_ownFileDialogs.get();
    }
    m_profileExchange = std::make_unique<ProfileExchange>(m_store, *m_services.fileDialogs, *m_port,
                                                          m_paths.appDir);
    hooks.exportProfile = [this] {
        if (m_profileExchange->exportProfile())
            m_window->update();
    };
    hooks.importProfile = [this] {
        if (m_profileExchange->importProfile())
            m_window->update();
    };

    // The start-up and close sequences; the hooks are read when each step runs, since they may
    // be set after construction.
    m_sequence = std::make_unique<ProgramSequence>(m_paths, *m_services.hid, m_link, m_store,
                                                   m_layout, *m_uploader, *m_port, m_flags);
    ProgramSequenceSteps& steps = m_sequence->steps;
    steps.startDriverThread = [this] {
        if (m_services.startDriverThread)
            m_services.startDriverThread();
    };
    steps.startBlinkThread = [this] { startBlinkThread(); };
    steps.titleWindow = [this] { m_window->setWindowTitle(QStringLiteral("Virevur")); };
    // The mask decodes here: the window's shape is set before it shows.
    steps.shapeWindow = [this] {
        m_window->applyMask(QImage(toQString(m_paths.skinsDir / "main_mask.jpg")));
    };
    steps.loadMacros = [this] {
        if (m_services.loadMacros)
            m_services.loadMacros();
    };
    steps.loadEventMenu = [this] {
        m_eventMenu->loadMenu(eventListMenuResource());
        m_eventMenu->makeOwnerDrawn();
    };
    steps.macrosLoaded = [this] {
        if (m_services.macrosLoaded)
            m_services.macrosLoaded();
    };
    steps.loadTrayMenu = [this] {
        m_trayMenu->loadMenu(trayMenuResource());
        m_trayMenu->makeOwnerDrawn();
    };
    steps.showWindow = [this](bool hidden) {
        if (hidden) {
            afterWindowUp();
            addTrayIcon();
        } else {
            m_window->hooks.firstPainted = [this] { afterWindowUp(); };
            m_window->show();
        }
    };
    steps.releaseKeyboard = [this] {
        if (m_services.releaseKeyboard)
            m_services.releaseKeyboard();
    };
    steps.releaseAltKeys = [this] {
        if (m_services.releaseAltKeys)
            m_services.releaseAltKeys();
    };
    steps.removeTrayIcon = [this] { m_tray->removeTrayIcon(); };
    steps.endWindow = [this] { m_window->endWindow(); };
    steps.windowEnded = [this] { return m_window->ended(); };
    steps.programEnded = [this] {
        if (m_services.programEnded)
            m_services.programEnded();
        else
            QCoreApplication::exit(0);
    };
}

Program::~Program() = default;

void Program::startBlinkThread()
{
    if (m_services.startBlinkThread)
        m_services.startBlinkThread();
    else
        m_flags.blinkRunning = false;
}

void Program::initialise(WindowStart start)
{
    // The pictures of the first paint decode on two workers while the start-up reads the skin,
    // the settings and the macros; the first paint joins them.
    m_pictures->preload({QStringLiteral("main_normal.jpg"), QStringLiteral("dpi_slider.jpg")});
    m_pictures->preload({QStringLiteral("main_over.jpg"), QStringLiteral("main_down.jpg")});
    m_sequence->initialise(start == WindowStart::Hidden);
}

void Program::afterWindowUp()
{
    if (ended())
        return;
    // The application's icon: the window's, and every window's the program opens. Decoding
    // every size of it would hold up the first paint, and the desktop takes a later icon as
    // well.
    QGuiApplication::setWindowIcon(programIcon());
    m_window->setWindowIcon(programIcon());
    watchPowerEvents();
    if (m_services.windowUp)
        m_services.windowUp();
}

void Program::watchPowerEvents()
{
    new PowerEvents([this] { onPowerEvent(); }, m_window.get());
}

bool Program::closeSequenceRan() const
{
    return m_sequence->closeSequenceRan();
}

void Program::closeProgram()
{
    m_sequence->closeProgram();
}

void Program::onHidEvent(const HidEvent& event)
{
    m_sequence->onHidEvent(event);
}

void Program::restoreWindow(const QByteArray& activationToken)
{
    if (ended())
        return;
    m_window->showNormal();
    if (activationToken.isEmpty() || windowPlacementHonoured())
        return;
    // Qt's Wayland activation takes the token from the environment, once.
    qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    m_window->raise();
    m_window->activateWindow();
}

void Program::onPowerEvent()
{
    m_sequence->onPowerEvent();
}

} // namespace virevur
