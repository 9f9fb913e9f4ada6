#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>

namespace virevur
{

class SimulatedMouse;

// The demo's second window: the simulated mouse in the user's hand. Buttons press the mouse's
// seven buttons (by slot K1..K7), send the activation click, unplug and replug the mouse; the log
// shows every configuration report the program sent, decoded. Window thread.
class DemoControls : public QWidget
{
    Q_OBJECT
public:
    explicit DemoControls(SimulatedMouse& mouse, QWidget* parent = nullptr);

    // Appends the reports sent since the last call to the log (also run by a timer).
    void refreshLog();
    QString logText() const { return m_log->toPlainText(); }

    // The program ended because the mouse was unplugged.
    void noteProgramEnded();
    // Runs after the mouse was plugged in again (the demo starts the program anew if it ended).
    std::function<void()> onReplug;
    // Runs when the user closes this window.
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SimulatedMouse& m_mouse;
    QPlainTextEdit* m_log = nullptr;
    QTimer m_timer;
    std::size_t m_shown = 0;
};

} // namespace virevur
