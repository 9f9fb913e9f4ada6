#pragma once

#include "ui/SystemMenuCommands.h"

#include <QMenu>
#include <QObject>
#include <QPoint>

namespace virevur
{

// The system menu that a frameless window does not get from the window system: restore (only
// while minimised), move, minimise and close, then a separator and the program's own "&..."
// entry. Each entry carries its command number. Window thread.
class SystemMenu : public QMenu
{
public:
    explicit SystemMenu(QWidget* window);

    // Shows the menu at a screen point and returns the chosen command, or 0.
    int choose(QPoint global);
    // The entry of a command (nullptr for a command the menu does not have).
    QAction* entry(int command) const;
};

// Whether the window system puts a window where move() asks (not so on Wayland).
bool windowPlacementHonoured();

// Moving a window from its system menu: the window follows the pointer until a click, arrow keys
// move it by 8 pixels, Enter keeps the place and Escape puts it back. Where the window system
// places windows itself, its interactive move runs instead. Lives while the move runs
// and deletes itself at the end. Window thread.
class WindowMoveMode : public QObject
{
public:
    static void start(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowMoveMode(QWidget& window);
    void finish(bool keep);

    QWidget& m_window;
    QPoint m_origin;       // where the window was
    QPoint m_windowAtGrab; // window and pointer when the pointer last set the place
    QPoint m_pointerAtGrab;
};

} // namespace virevur
