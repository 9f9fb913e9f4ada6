#pragma once

#include "app/ProgramRuntime.h"
#include "platform/Language.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/e2e/WakeableClock.h"
#include "tests/e2e/XTestDriver.h"
#include "ui/SkinLayout.h"

#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace virevur::test
{

// The whole program on its real window under an X server, played by XTest as a user would play
// it: a copy of the build's program folder, the simulated mouse, and synthetic input recorded
// instead of sent (so the driver's keys never land in the test's own window). Window thread.
//
// Every pointer and key action waits until the program's widgets have received the resulting
// Qt event, so a test reads the program's state right after an action without guessing delays.
class ProgramUnderX : public QObject
{
public:
    // capture: the keyboard a recording takes; nullptr gives the program's own (an X grab).
    // hid: the mouse's HID service in place of the simulated mouse (the hidraw adapter on the
    // kernel-served test mouse), with unplug, which the end calls so that the driver's read ends.
    // language: the program's language as its start chooses it, with its translators (Qt's and
    // its own) installed for the program's life and the skin folder it picks for it; none: the
    // source texts without any translator.
    explicit ProgramUnderX(std::unique_ptr<KeyboardCapture> capture = nullptr,
                           HidBackend* hid = nullptr, std::function<void()> unplug = {},
                           std::optional<UiLanguage> language = std::nullopt);
    ~ProgramUnderX() override;

    // True when the tests can run: an X server with XTest and Qt on its xcb platform.
    static bool available();

    // Starts the program and waits until its window is shown, painted and has the keyboard
    // focus. False when the start-up ended the program or the window never came up. A hidden
    // start only waits for the start-up to end.
    bool start(WindowStart windowStart = WindowStart::Shown);

    ProgramRuntime& runtime() { return *m_runtime; }
    Program& program() { return m_runtime->program(); }
    SimulatedMouse& mouse() { return m_mouse; }
    RecordingInputSynth& input() { return m_input; }
    XTestDriver& x() { return m_x; }
    std::filesystem::path appDir() const { return m_dir.path().toStdString(); }
    std::filesystem::path file(const char* name) const { return appDir() / name; }

    // Screen position of a point of the main window's client area.
    QPoint globalPoint(QPoint clientPoint) const;
    static QPoint centre(const SkinEntry& entry);

    // Pointer actions at client points of the main window (buttons: 1 left, 2 middle, 3 right).
    void moveTo(QPoint clientPoint);
    void press(int button = 1);
    // Delivery::Dropped: the release goes to a window that a modal dialog blocks (the press
    // opened the dialog), so no widget gets it; the call waits only until the program has read it.
    enum class Delivery { ToWidget, Dropped };
    void release(int button = 1, Delivery delivery = Delivery::ToWidget);
    void click(QPoint clientPoint, int button = 1);
    void clickEntry(const SkinEntry& entry) { click(centre(entry)); }
    // The same at screen points (popup menus, dialogs, controls).
    void moveToScreen(QPoint screenPoint);
    void clickScreen(QPoint screenPoint, int button = 1);
    // A click in the middle of a widget of any window.
    void clickWidget(const QWidget& widget, int button = 1);
    // A key by X keysym, pressed and released, delivered to the focused widget.
    void tapKey(unsigned long keysym);
    // Keys pressed in order and released in reverse (Control+A: {XK_Control_L, XK_a}).
    void tapChord(std::initializer_list<unsigned long> keysyms);
    // Printable ASCII text, one key after the other (shifted where the keyboard map needs it).
    void typeText(const std::string& text);

    // Runs action once, as soon as condition holds, from the event loop: for steps inside a
    // modal dialog or a popup menu, whose event loop runs until the step has closed it. The
    // action may use every method here.
    void whenReady(std::function<bool()> condition, std::function<void()> action);
    // The popup menu open now, or nullptr.
    static QMenu* openPopupMenu();
    // The modal dialog shown now and holding the keyboard, or nullptr.
    static QWidget* openModalDialog();
    // Answers the next file dialog: the name typed into it, then Enter until it has closed (the
    // first Enter may only take a completion). answered is set once the dialog has gone.
    void answerFileDialog(const std::string& name, bool& answered);
    // Clicks through the open popup menu: each text names an item of the menu the previous
    // item opened (compared without trailing spaces); the last one is chosen.
    bool chooseMenuItems(const QStringList& texts);

    // Runs the event loop for a while (repaints, queued calls).
    void settle(int milliseconds = 30);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Waits until an event of that type, sent after `from` events, has reached the program.
    bool waitForEvent(QEvent::Type type, std::size_t from, int milliseconds = 3000);
    void pressAndRelease(int button);

    QTemporaryDir m_dir;
    SimulatedMouse m_mouse;
    std::function<void()> m_unplug;
    RecordingInputSynth m_input;
    RecordingShell m_shell;
    WakeableClock m_clock;
    XTestDriver m_x;
    std::unique_ptr<ProgramRuntime> m_runtime;
    // Input events that reached the program's windows or widgets, in order, during the current
    // outermost action (actions nest inside dialogs and menus).
    std::vector<QEvent::Type> m_seen;
    int m_actionDepth = 0;
    QPoint m_lastGlobal{-1, -1};
};

} // namespace virevur::test
