#include "ui/WarningDlg.h"

#include "ui/DialogPainters.h"
#include "ui/SkinImages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace virevur
{

WarningDlg::WarningDlg(const std::array<SkinEntry, 3>& entries, PictureSource& pictures, int& hover,
                       QPoint origin, QWidget* parent)
    // A pop-up of the main window: the compositor places it at the label, where a dialog of its
    // own would land wherever the compositor likes (Wayland).
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_entries(entries),
      m_pictures(pictures), m_controller(entries, hover, *this)
{
    setObjectName(QStringLiteral("WarningDlg"));
    setModal(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    // The shape and the size come from the mask, built anew at every opening.
    const QImage mask = m_pictures.picture(QStringLiteral("warning_mask.bmp"));
    if (!mask.isNull()) {
        m_size = mask.size();
        setMask(buildMaskShape(mask));
    } else {
        // A skin without its mask still shows the dialog, unshaped, at its picture's size.
        m_size = m_pictures.picture(QStringLiteral("warning_normal.jpg")).size();
        if (m_size.isEmpty())
            m_size = QSize(300, 120);
    }
    setFixedSize(m_size);
    move(origin);
}

QImage WarningDlg::composeDialog()
{
    return paintWarningDialog(m_pictures, m_entries, m_size, m_controller.hover(), warningFont());
}

void WarningDlg::paintEvent(QPaintEvent*)
{
    const QImage dialog = composeDialog();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!dialog.isNull())
        painter.drawImage(QPoint(0, 0), dialog);
}

void WarningDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_controller.pointerMoved(p.x(), p.y());
}

void WarningDlg::mousePressEvent(QMouseEvent* event)
{
    // A press does nothing of its own, also outside the dialog (it stays open as a modal dialog
    // does); the hover follows the pointer even without a prior move.
    const QPoint p = event->position().toPoint();
    m_controller.pointerMoved(p.x(), p.y());
}

void WarningDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_controller.pointerMoved(p.x(), p.y());
    m_controller.leftButtonReleased();
}

void WarningDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_controller.confirmKey();
        return;
    default:
        // Escape reaches reject().
        QDialog::keyPressEvent(event);
    }
}

void WarningDlg::reject()
{
    m_controller.cancel();
}

void WarningDlg::repaintWarning()
{
    update();
}

void WarningDlg::endWarning(int result)
{
    done(result);
}

} // namespace virevur
