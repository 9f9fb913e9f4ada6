#pragma once

#include "app/ProgramRuntime.h"
#include "platform/fake/RecordingInputSynth.h"
#include "platform/fake/RecordingShell.h"
#include "platform/fake/SimulatedMouse.h"
#include "tests/e2e/WakeableClock.h"
#include "tests/e2e/XTestDriver.h"
#include "ui/SkinLayout.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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
    ProgramUnderX();
    ~ProgramUnderX() override;

    // True when the tests can run: an X server with XTest and Qt on its xcb platform.
    static bool available();

    // Starts the program and waits until its window is shown, painted and has the keyboard
    // focus. False when the start-up ended the program or the window never came up.
    bool start();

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

    // Pointer actions at client points of the main window.
    void moveTo(QPoint clientPoint);
    void press(int button = 1);
    // Delivery::Dropped: the release goes to a window that a modal dialog blocks, so no widget
    // gets it; the call waits only until the program has read it.
    enum class Delivery { ToWidget, Dropped };
    void release(int button = 1, Delivery delivery = Delivery::ToWidget);
    void click(QPoint clientPoint, int button = 1);
    // The same at screen points, for the program's other windows (pickers, dialogs).
    void moveToGlobal(QPoint globalPoint);
    void clickGlobal(QPoint globalPoint, int button = 1);
    // Runs act once, from the event loop, as soon as a modal dialog or a pop-up menu is shown:
    // one that the next action opens runs its own event loop until it ends, so what the user
    // does in it has to be played from there.
    void whenModalShown(std::function<void(QWidget& dialog)> act);
    void clickEntry(const SkinEntry& entry) { click(centre(entry)); }
    // A key by X keysym, pressed and released, delivered to the focused widget.
    void tapKey(unsigned long keysym);
    // Letters, digits and spaces, one key after the other.
    void typeText(const std::string& text);

    // Runs the event loop for a while (repaints, queued calls).
    void settle(int milliseconds = 30);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Waits for an event of type that reached a widget after position `from` of m_seen. Actions
    // may nest (one played from inside a modal dialog's loop), so positions, not clearing.
    bool waitForEvent(QEvent::Type type, std::size_t from, int milliseconds = 3000);

    QTemporaryDir m_dir;
    SimulatedMouse m_mouse;
    RecordingInputSynth m_input;
    RecordingShell m_shell;
    WakeableClock m_clock;
    XTestDriver m_x;
    std::unique_ptr<ProgramRuntime> m_runtime;
    std::vector<QEvent::Type> m_seen; // input events that reached a widget, in order
    QPoint m_lastGlobal{-1, -1};
};

// A test of the whole program under X: skipped without a server, the program started (and its
// window up) before each test.
class ProgramE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ProgramUnderX::available())
            GTEST_SKIP() << "needs an X server with XTest (DISPLAY)";
        app = std::make_unique<ProgramUnderX>();
        ASSERT_TRUE(app->start());
    }

    std::unique_ptr<ProgramUnderX> app;
};

} // namespace virevur::test
