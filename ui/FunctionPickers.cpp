#include "ui/FunctionPickers.h"

#include "ui/DialogPainters.h"
#include "ui/SkinImages.h"
#include "ui/SkinText.h"
#include "ui/WarningDlg.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace virevur
{

namespace
{

QSize maskSize(PictureSource& pictures, const char* mask)
{
    return pictures.picture(QString::fromLatin1(mask)).size();
}

// Qt windows cannot be empty; a list without items is never shown.
QSize windowSize(const PickerGeometry& geometry)
{
    return QSize(std::max(geometry.itemWidth, 1), std::max(geometry.listHeight, 1));
}

} // namespace

// ---- PickerWindow ---------------------------------------------------------------------------

PickerWindow::PickerWindow(FunctionPickerHost& host, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_host(host)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // A press outside the lists is handed on by the host itself, on every platform alike.
    setAttribute(Qt::WA_NoMouseReplay);
}

void PickerWindow::pointerMoved(QPoint p)
{
    pointerHandling().pointerMoved(p.x(), p.y());
}

void PickerWindow::leftButtonPressed(QPoint p)
{
    pointerMoved(p);
    pointerHandling().leftButtonPressed();
}

void PickerWindow::leftButtonReleased(QPoint p)
{
    pointerMoved(p);
    pointerHandling().leftButtonReleased();
}

void PickerWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_host.routePointer(QEvent::MouseMove, event->globalPosition().toPoint());
}

void PickerWindow::enterEvent(QEnterEvent* event)
{
    // A Wayland compositor reports a pointer that crosses onto a list by its arrival alone,
    // with no move: the hover follows it all the same.
    m_host.routePointer(QEvent::MouseMove, event->globalPosition().toPoint());
    QWidget::enterEvent(event);
}

void PickerWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!m_host.listAt(global)) {
        m_host.pressOutsideLists(event->button(), global);
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_host.routePointer(QEvent::MouseButtonPress, global);
}

void PickerWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_host.routePointer(QEvent::MouseButtonRelease, event->globalPosition().toPoint());
    if (CMenuDlg* picker = m_host.mainPicker())
        picker->pressEnded();
}

void PickerWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape puts the lists away, as with any pop-up list.
    if (event->key() == Qt::Key_Escape) {
        m_host.close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PickerWindow::present(const QImage& list)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!list.isNull())
        painter.drawImage(QPoint(0, 0), list);
}

// ---- CSubMenuDlg ----------------------------------------------------------------------------

CSubMenuDlg::CSubMenuDlg(FunctionPickerHost& host, int mainItem, int itemCount,
                         const MainPaintState& macros, QWidget* parent)
    : PickerWindow(host, parent),
      m_controller(pickerGeometry(maskSize(host.pictures(), kSubPickerPictures.mask),
                                  kSubPickerBands, itemCount),
                   mainItem, itemCount, *this)
{
    setObjectName(QStringLiteral("CSubMenuDlg"));
    host.closePickerOnPaint = false;
    for (int a = 1; a <= itemCount; ++a) {
        if (mainItem == kMacroGroupItem)
            m_texts << fromUtf8(macros.macroNames[static_cast<std::size_t>(
                std::clamp(a - 1, 0, kMacroSlotCount - 1))]);
        else
            m_texts << fromUtf8(
                host.layout().functionNames[static_cast<std::size_t>(subPickerCode(mainItem, a))]);
    }
    setFixedSize(windowSize(m_controller.geometry()));
}

void CSubMenuDlg::paintEvent(QPaintEvent*)
{
    present(paintPickerList(m_host.pictures(), kSubPickerPictures, m_controller.geometry(),
                            m_controller.subMenuHover(), m_controller.subMenuHeld(), m_texts,
                            pickerFont()));
    m_host.listPainted(*this);
}

void CSubMenuDlg::repaintSubPicker()
{
    update();
}

void CSubMenuDlg::chooseSubFunction(FunctionCode code)
{
    m_host.chooseFromSubPicker(code);
}

// ---- CMenuDlg -------------------------------------------------------------------------------

CMenuDlg::CMenuDlg(FunctionPickerHost& host, QWidget* parent)
    : PickerWindow(host, parent),
      m_controller(pickerGeometry(maskSize(host.pictures(), kMainPickerPictures.mask),
                                  kMainPickerBands, kMainPickerBands),
                   *this)
{
    // The title the program's other parts knew the main list by.
    setWindowTitle(QStringLiteral("MainMenuDlg"));
    setObjectName(QStringLiteral("CMenuDlg"));
    setFixedSize(windowSize(m_controller.geometry()));
}

CMenuDlg::~CMenuDlg() = default;

void CMenuDlg::paintEvent(QPaintEvent*)
{
    QStringList texts;
    for (int i = 1; i <= kMainPickerBands; ++i)
        texts << fromUtf8(m_host.layout().functionNames[static_cast<std::size_t>(i)]);
    present(paintPickerList(m_host.pictures(), kMainPickerPictures, m_controller.geometry(),
                            m_controller.menuHover(), m_controller.menuHeld(), texts,
                            pickerFont()));
    m_host.listPainted(*this);
}

void CMenuDlg::repaintMainPicker()
{
    update();
}

void CMenuDlg::openSubPicker(int mainItem)
{
    // A new group would be a pop-up beside the one holding the press, and pop-ups may only
    // nest: it opens with the release.
    if (m_closedSubPicker) {
        m_deferredGroup = mainItem;
        return;
    }
    // Read once: the count places and sizes the list, the names fill it.
    const MainPaintState macros = m_host.macroStateNow();
    auto* sub = new CSubMenuDlg(m_host, mainItem, subPickerItemCount(mainItem, macros.macroCount),
                                macros, this);
    const PickerPoint at =
        subPickerPosition({x(), y()}, m_controller.geometry(), mainItem, macros.macroCount);
    sub->move(at.x, at.y);
    // An empty macro group has no visible area.
    if (sub->controller().geometry().listHeight > 0)
        sub->show();
    m_subPicker = sub;
}

bool CMenuDlg::subPickerHoldsPress() const
{
    return m_subPicker && m_subPicker->controller().subMenuHeld() &&
           (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void CMenuDlg::closeSubPicker()
{
    m_deferredGroup = 0;
    if (!m_subPicker)
        return;
    if (m_host.keepPressedListUntilRelease && subPickerHoldsPress()) {
        // Out of the routing, its highlight off, but shown until the release.
        m_closedSubPicker = m_subPicker;
        m_subPicker = nullptr;
        m_closedSubPicker->pointerMoved(QPoint(-1, -1));
        return;
    }
    // The pop-up grab passes to this list with the group gone: a press begun in the group and
    // dragged back onto this list still chooses here.
    m_subPicker->hide();
    m_subPicker->deleteLater();
    m_subPicker = nullptr;
}

void CMenuDlg::dropClosedSubPicker()
{
    if (!m_closedSubPicker)
        return;
    m_closedSubPicker->hide();
    m_closedSubPicker->deleteLater();
    m_closedSubPicker = nullptr;
}

void CMenuDlg::pressEnded()
{
    if (!m_closedSubPicker)
        return;
    dropClosedSubPicker();
    if (const int group = std::exchange(m_deferredGroup, 0); group != 0 && isVisible())
        openSubPicker(group);
}

void CMenuDlg::chooseFunction(FunctionCode code)
{
    m_host.assign(code);
    m_host.close();
}

// ---- FunctionPickerHost ---------------------------------------------------------------------

FunctionPickerHost::FunctionPickerHost(QWidget& mainWindow, const SkinLayout& layout,
                                       SettingsModel& model, PictureSource& pictures)
    : m_window(mainWindow), m_layout(layout), m_model(model), m_pictures(pictures)
{
}

FunctionPickerHost::~FunctionPickerHost()
{
    delete m_mainPicker.data();
}

MainPaintState FunctionPickerHost::macroStateNow() const
{
    return macroState ? macroState() : MainPaintState{};
}

std::unique_ptr<WarningDlg> FunctionPickerHost::createWarning(QPoint origin)
{
    return std::make_unique<WarningDlg>(m_layout.warningEntries, m_pictures, warningHover, origin,
                                        &m_window);
}

bool FunctionPickerHost::open(int labelEntry, QPoint origin)
{
    close();
    m_pickerTarget = labelEntry;
    m_pickerOrigin = origin;
    bool warned = false;
    if (needsLeftButtonWarning(m_model.snapshot(), slotOfLabelEntry(labelEntry))) {
        warned = true;
        // No lock is held while the dialog waits for the user.
        const int result = createWarning(m_pickerOrigin)->exec();
        // A cancel opens nothing; so does a program that ended while the dialog was up.
        if (result == kWarningCancel || !m_window.isVisible())
            return warned;
    }
    auto* picker = new CMenuDlg(*this, &m_window);
    picker->move(origin);
    m_mainPicker = picker;
    picker->show();
    if (openChanged)
        openChanged(true);
    return warned;
}

void FunctionPickerHost::close()
{
    if (!m_mainPicker)
        return;
    CMenuDlg* picker = m_mainPicker;
    m_mainPicker = nullptr;
    if (CSubMenuDlg* sub = picker->subPicker())
        sub->hide();
    picker->dropClosedSubPicker();
    picker->hide();
    // Later: the list may be in the middle of handling its own event.
    picker->deleteLater();
    if (openChanged)
        openChanged(false);
}

void FunctionPickerHost::mainWindowPainting()
{
    if (!closePickerOnPaint)
        return;
    closePickerOnPaint = false;
    close();
}

void FunctionPickerHost::assign(FunctionCode code)
{
    m_model.setButtonFunction(slotOfLabelEntry(m_pickerTarget), code);
    m_window.update();
}

void FunctionPickerHost::chooseFromSubPicker(FunctionCode code)
{
    assign(code);
    closePickerOnPaint = true;
    // Both lists go at once; the main window's paint, brought about now, ends them for good.
    if (m_mainPicker) {
        if (CSubMenuDlg* sub = m_mainPicker->subPicker())
            sub->hide();
        m_mainPicker->hide();
    }
    m_window.repaint();
    // A main window that is not shown does not paint: end the lists here instead.
    mainWindowPainting();
}

PickerWindow* FunctionPickerHost::listAt(QPoint global) const
{
    if (!m_mainPicker)
        return nullptr;
    CSubMenuDlg* sub = m_mainPicker->subPicker();
    if (sub && sub->isVisible() && sub->geometry().contains(global))
        return sub;
    if (m_mainPicker->isVisible() && m_mainPicker->geometry().contains(global))
        return m_mainPicker;
    return nullptr;
}

bool FunctionPickerHost::routePointer(QEvent::Type type, QPoint global)
{
    PickerWindow* list = listAt(global);
    if (!list)
        return false;
    const QPoint local = list->mapFromGlobal(global);
    switch (type) {
    case QEvent::MouseMove:
        list->pointerMoved(local);
        break;
    case QEvent::MouseButtonPress:
        list->leftButtonPressed(local);
        break;
    case QEvent::MouseButtonRelease:
        list->leftButtonReleased(local);
        break;
    default:
        return false;
    }
    return true;
}

void FunctionPickerHost::pressOutsideLists(Qt::MouseButton button, QPoint global)
{
    close();
    const QPointF local = m_window.mapFromGlobal(QPointF(global));
    // Only a press on the window's shape is the window's (a press where the shape is cut away
    // lands on what lies behind).
    const QRegion shape = m_window.mask().isEmpty() ? QRegion(m_window.rect()) : m_window.mask();
    if (!m_window.isVisible() || !shape.contains(local.toPoint()))
        return;
    // Posted: the lists are in the middle of handling this press.
    QCoreApplication::postEvent(&m_window,
                                new QMouseEvent(QEvent::MouseButtonPress, local, QPointF(global),
                                                button, QGuiApplication::mouseButtons() | button,
                                                QGuiApplication::keyboardModifiers()));
}

void FunctionPickerHost::listPainted(QWidget& list)
{
    if (painted)
        painted(list);
}

} // namespace virevur
