#pragma once

#include "ui/PictureSource.h"
#include "ui/SkinLayout.h"
#include "ui/WarningController.h"

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <array>

namespace virevur
{

// The left-button warning: a frameless, modal pop-up of the main window, shaped by
// "warning_mask.bmp" (light pixels cut out), as large as the mask and placed with its top-left
// corner at origin (screen coordinates). It asks before the function picker opens for the button
// that holds the only left click; exec() returns kWarningConfirm (confirm area, Enter) or
// kWarningCancel (cancel area, Escape, closing the window). Window thread.
class WarningDlg : public QDialog, private WarningActions
{
public:
    // hover is the caller's: it outlives the dialog, so a dialog opened again shows the last
    // hover until the pointer moves.
    WarningDlg(const std::array<SkinEntry, 3>& entries, PictureSource& pictures, int& hover,
               QPoint origin, QWidget* parent);

    const WarningController& controller() const { return m_controller; }
    // What the dialog shows now.
    QImage composeDialog();

    void reject() override; // Escape and closing the window cancel

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void repaintWarning() override;
    void endWarning(int result) override;

    const std::array<SkinEntry, 3>& m_entries;
    PictureSource& m_pictures;
    WarningController m_controller;
    QSize m_size;
};

} // namespace virevur
