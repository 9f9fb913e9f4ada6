#include "ui/MainWindow.h"

#include "ui/AboutDlg.h"
#include "ui/PaintStateSnapshot.h"
#include "ui/SkinImages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <mutex>
#include <utility>

namespace virevur
{

ZERA_VidurDlg::ZERA_VidurDlg(const SkinLayout& layout, ProfileStore& store, RuntimeFlags& flags,
                             PictureSource& pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_layout(layout), m_store(store),
      m_model(store.model()), m_flags(flags), m_painter(layout, pictures),
      m_pointer(layout, flags, *this), m_pickers(*this, layout, m_model, pictures),
      m_systemMenu(new SystemMenu(this))
{
    setWindowTitle(QStringLiteral("Virevur"));
    setObjectName(QStringLiteral("ZERA_VidurDlg"));
    setMouseTracking(true);
    // Every pixel comes from the composed page: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The mask sets only where clicks land on Wayland (and a compositing X11 window manager
    // shows the whole rectangle): what lies outside the shape is left transparent, so the
    // shape shows everywhere. An X server without compositing cuts the window by its mask as
    // before.
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(mainWindowFont());
    m_pickers.macroState = [this] { return paintState(); };
    m_pickers.openChanged = [this](bool open) { m_pointer.setPickerOpen(open); };
    m_pickers.keepPressedListUntilRelease =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    m_preFilter = std::make_unique<MessagePreFilter>(*this);
    m_preFilter->recording = [this] { return hooks.recording && hooks.recording(); };
    m_preFilter->recordKeyMessage = [this](const KeyMessage& message) {
        if (hooks.recordKeyMessage)
            hooks.recordKeyMessage(message);
    };
    m_preFilter->recordedVirtualKey = [this](const QKeyEvent& event) -> std::uint32_t {
        if (!hooks.virtualKeyOfWindowKey)
            return 0;
        return hooks.virtualKeyOfWindowKey(
            WindowKey{event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers()});
    };
    m_preFilter->advancedPageShown = [this] { return m_flags.currentPage == UiPage::Advanced; };
    m_preFilter->rightButtonReleased = [this](QPoint screenPosition) {
        if (hooks.openEventMenu)
            hooks.openEventMenu(screenPosition);
    };
    // Windows of the program that close leave the pointer where it was; no move follows.
    qApp->installEventFilter(this);
    m_preFilter->closeOpenLists = [this] {
        if (m_pickers.isOpen())
            m_pickers.close();
    };
}

ZERA_VidurDlg::~ZERA_VidurDlg() = default;

void ZERA_VidurDlg::applyMask(const QImage& mask)
{
    const MainWindowShape shape = buildMainWindowShape(mask, m_layout);
    if (!shape.valid) {
        // A skin without its mask: show the whole picture area rather than nothing.
        m_maskSize = kUnshapedSize;
        m_paintRegion = QRegion(QRect(QPoint(0, 0), m_maskSize));
        m_skinShape = QRegion();
        fitWindow();
        return;
    }
    m_maskSize = QSize(shape.maskWidth, shape.maskHeight);
    m_paintRegion = shape.paintRegion;
    m_skinShape = windowMaskFor(shape.windowShape);
    fitWindow();
}

void ZERA_VidurDlg::setSidePanel(QWidget* panel)
{
    if (m_sidePanel == panel)
        return;
    if (m_sidePanel)
        m_sidePanel->setParent(nullptr, Qt::Window);
    m_sidePanel = panel;
    if (panel) {
        panel->setParent(this);
        // The window is transparent where nothing paints.
        panel->setAutoFillBackground(true);
        panel->show();
    }
    fitWindow();
}

void ZERA_VidurDlg::fitWindow()
{
    QSize size = m_maskSize.isEmpty() ? QSize(1, 1) : m_maskSize;
    QRegion shape = m_skinShape;
    if (m_sidePanel) {
        constexpr int kGap = 12;
        const QRect panel(QPoint(size.width() + kGap, 0),
                          m_sidePanel->sizeHint().expandedTo(m_sidePanel->minimumSizeHint()));
        m_sidePanel->setGeometry(panel);
        size = size.expandedTo(QSize(panel.right() + 1, panel.bottom() + 1));
        if (!shape.isEmpty())
            shape += panel;
    }
    setFixedSize(size);
    if (shape.isEmpty())
        clearMask();
    else
        setMask(shape);
    update();
}

MainPaintState ZERA_VidurDlg::paintState()
{
    MainPaintState state = snapshotPaintState(m_pointer, m_flags, m_model);
    if (hooks.fillMacroState)
        hooks.fillMacroState(state);
    return state;
}

QImage ZERA_VidurDlg::composePage()
{
    return m_painter.paint(paintState(), m_maskSize);
}

QRegion ZERA_VidurDlg::promptRegion() const
{
    const auto& main = m_layout.mainEntries;
    QRegion region(toQRect(main[1]));
    const int button = kPromptButtonEntryBase + m_flags.blinkButton;
    if (m_flags.currentPage == UiPage::Main && button >= 0 && button < int(main.size()))
        region += toQRect(main[static_cast<std::size_t>(button)]);
    return region;
}

void ZERA_VidurDlg::paintEvent(QPaintEvent* event)
{
    m_pickers.mainWindowPainting();
    // Only what is to be repainted is composed and copied: a blink of the prompt costs a few
    // small rectangles, where the whole page would be blended on the painting threads of Qt.
    // A region of many pieces (the advanced page's, around its controls) is composed and copied
    // by its bounding rectangle instead, one draw rather than one per piece; the window's own
    // clip keeps the copy inside the region.
    constexpr int kMostPieces = 16;
    const QRegion exposed = event->region().rectCount() <= kMostPieces
                                ? event->region()
                                : QRegion(event->region().boundingRect());
    const QImage page = m_painter.paint(paintState(), m_maskSize, exposed);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Outside the shape the cleared, transparent pixels stay.
    if (!mask().isEmpty())
        painter.setClipRegion(mask());
    for (const QRect& rect : exposed)
        painter.drawImage(rect.topLeft(), page, rect);
    if (hooks.firstPainted)
        QMetaObject::invokeMethod(this, std::exchange(hooks.firstPainted, nullptr),
                                  Qt::QueuedConnection);
    if (hooks.painted)
        hooks.painted();
}

void ZERA_VidurDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_manualDrag && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    // While the press that opened a picker holds the pointer here, moves over a list are the
    // list's.
    if (m_pickers.routePointer(QEvent::MouseMove, event->globalPosition().toPoint()))
        return;
    const QPoint p = event->position().toPoint();
    m_pointer.pointerMoved(p.x(), p.y());
}

void ZERA_VidurDlg::enterEvent(QEnterEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_pointer.pointerMoved(p.x(), p.y());
    QWidget::enterEvent(event);
}

bool ZERA_VidurDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        // After the hide has run its course: the window system then knows what lies under the
        // pointer.
        QMetaObject::invokeMethod(this, &ZERA_VidurDlg::followPointer, Qt::QueuedConnection);
    }
    return false;
}

void ZERA_VidurDlg::followPointer()
{
    if (!isVisible() || m_ended)
        return;
    const QPoint global = QCursor::pos();
    // Another window of the program still under the pointer takes its moves itself.
    if (QWindow* top = QGuiApplication::topLevelAt(global); top && top != windowHandle())
        return;
    const QPoint p = mapFromGlobal(global);
    m_pointer.pointerMoved(p.x(), p.y());
}

void ZERA_VidurDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The hovers follow the pointer before the press acts on them, even without a prior move
    // (a click right after the window appeared under the pointer).
    m_pointer.pointerMoved(p.x(), p.y());
    m_pointer.leftButtonPressed(p.x(), p.y());
}

void ZERA_VidurDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_manualDrag) {
        // The end of a move, as with a move the window system carries out: the pressed look
        // ends and no release action runs.
        m_manualDrag = false;
        m_pointer.pressTakenOver();
        return;
    }
    // A press on a label and its release over the list that opened: the choice is the list's.
    if (m_pickers.routePointer(QEvent::MouseButtonRelease, event->globalPosition().toPoint())) {
        m_pointer.pressTakenOver();
        return;
    }
    m_pointer.leftButtonReleased();
}

void ZERA_VidurDlg::keyPressEvent(QKeyEvent* event)
{
    // The window system gives a frameless window no system menu: Alt+Space opens ours, below
    // the title row.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
        showSystemMenu(mapToGlobal(QPoint(0, titleRowBottom(m_layout))));
        return;
    }
    // Enter and Escape never end the main window; only the close sequence and unplugging do.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZERA_VidurDlg::closeEvent(QCloseEvent* event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    // Alt+F4 and the window manager's close button run the close sequence, which ends the
    // window itself once the mouse has been told.
    event->ignore();
    if (hooks.closeProgram)
        hooks.closeProgram();
    else
        endWindow();
}

void ZERA_VidurDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on the title row opens the system menu; anywhere else it keeps its meaning.
    if (event->reason() == QContextMenuEvent::Mouse && event->pos().y() >= 0 &&
        event->pos().y() < titleRowBottom(m_layout)) {
        showSystemMenu(event->globalPos());
        return;
    }
    event->ignore();
}

void ZERA_VidurDlg::showSystemMenu(QPoint global)
{
    if (const int command = m_systemMenu->choose(global))
        systemCommand(command);
}

void ZERA_VidurDlg::systemCommand(int command)
{
    if (command == kAboutCommand) {
        CAboutDlg about(this);
        about.exec();
        return;
    }
    switch (command & 0xFFF0) {
    case kMinimiseCommand:
        // In place, to the taskbar: only the skin's own entries put the window in the tray.
        showMinimized();
        break;
    case kMoveCommand:
        WindowMoveMode::start(*this);
        break;
    case kCloseCommand:
        close(); // the close sequence
        break;
    case kRestoreCommand:
        showNormal();
        break;
    default:
        break;
    }
}

void ZERA_VidurDlg::endWindow()
{
    if (m_ended)
        return;
    m_ended = true;
    close();
}

void ZERA_VidurDlg::endPageEdit()
{
    if (hooks.endMacroEdit)
        hooks.endMacroEdit();
}

void ZERA_VidurDlg::repaintWindow()
{
    update();
}

void ZERA_VidurDlg::repaintPaintRegion()
{
    update(m_paintRegion);
}

void ZERA_VidurDlg::saveProfile()
{
    std::lock_guard lock(m_model.settingsLock);
    m_store.saveProfile(m_model.currentProfile);
}

void ZERA_VidurDlg::importProfile()
{
    if (hooks.importProfile)
        hooks.importProfile();
}

void ZERA_VidurDlg::exportProfile()
{
    if (hooks.exportProfile)
        hooks.exportProfile();
}

void ZERA_VidurDlg::openFunctionPicker(int labelEntry)
{
    const SkinEntry& label = m_layout.mainEntries[static_cast<std::size_t>(labelEntry)];
    // The left end of the label's bottom edge, on the screen.
    const QPoint origin = mapToGlobal(QPoint(label.x, label.y + label.height));
    // The warning dialog took the pointer over: the press that opened it has ended there.
    if (m_pickers.open(labelEntry, origin))
        m_pointer.pressTakenOver();
}

void ZERA_VidurDlg::closeFunctionPicker()
{
    m_pickers.close();
}

void ZERA_VidurDlg::toggleDpiLevelEnabled(int level)
{
    m_model.toggleDpiLevelEnabled(level);
}
void ZERA_VidurDlg::selectDpiLevel(int level)
{
    m_model.selectDpiLevel(level);
}
void ZERA_VidurDlg::setDpiStep(int level, int step)
{
    m_model.setDpiStep(level, step);
}
void ZERA_VidurDlg::setWheelStatus(int value)
{
    m_model.setWheelStatus(value);
}
void ZERA_VidurDlg::setLedStatus(int mode)
{
    m_model.setLedStatus(mode);
}

void ZERA_VidurDlg::dragWindow(int x, int y)
{
    // The window system moves the window with the pointer where it can (X11 and Wayland window
    // managers); elsewhere the window follows the pointer's moves until the button goes up.
    if (QWindow* window = windowHandle(); window && window->startSystemMove()) {
        // The window manager keeps the button's release to itself.
        m_pointer.pressTakenOver();
        return;
    }
    m_manualDrag = true;
    m_dragOffset = QPoint(x, y);
}

void ZERA_VidurDlg::advancedAction(int entry)
{
    if (hooks.advancedAction)
        hooks.advancedAction(entry);
    update();
}

void ZERA_VidurDlg::importMacros()
{
    advancedAction(0);
}
void ZERA_VidurDlg::exportMacros()
{
    advancedAction(1);
}
void ZERA_VidurDlg::addMacro()
{
    advancedAction(2);
}
void ZERA_VidurDlg::deleteMacro()
{
    advancedAction(3);
}
void ZERA_VidurDlg::toggleRecording()
{
    advancedAction(4);
}
void ZERA_VidurDlg::storeRepeatCount()
{
    advancedAction(5);
}
void ZERA_VidurDlg::toggleRepeatMode()
{
    advancedAction(6);
}

void ZERA_VidurDlg::createAdvancedControls()
{
    if (hooks.advancedControls)
        hooks.advancedControls(true);
}

void ZERA_VidurDlg::destroyAdvancedControls()
{
    if (hooks.advancedControls)
        hooks.advancedControls(false);
}

void ZERA_VidurDlg::fillMacroList()
{
    if (hooks.fillMacroList)
        hooks.fillMacroList();
}

void ZERA_VidurDlg::hideDroppingEdits()
{
    {
        std::lock_guard lock(m_model.settingsLock);
        m_store.saveDpiLevel(kAppliedSlot);
        m_store.loadProfile(kAppliedSlot);
    }
    hideToTray();
    update();
}

void ZERA_VidurDlg::applySettings()
{
    if (hooks.uploadSettings)
        hooks.uploadSettings();
}

void ZERA_VidurDlg::showProfile(int profile)
{
    std::lock_guard lock(m_model.settingsLock);
    m_model.currentProfile = profile;
    m_store.loadProfile(profile);
}

void ZERA_VidurDlg::minimiseWindow()
{
    showMinimized();
}

void ZERA_VidurDlg::hideToTray()
{
    if (hooks.addTrayIcon)
        hooks.addTrayIcon();
    else
        showMinimized();
}

void ZERA_VidurDlg::restoreDefaults()
{
    m_store.restoreDefaults();
}

void ZERA_VidurDlg::startBlinkThread()
{
    if (hooks.startBlinkThread)
        hooks.startBlinkThread();
    else
        m_flags.blinkRunning = false; // nothing started: let a later page change try again
}

void ZERA_VidurDlg::startIndicatorThread()
{
    if (hooks.startIndicatorThread)
        hooks.startIndicatorThread();
    else
        m_flags.indicatorRunning = false;
}

} // namespace virevur
