#pragma once

#include "device/RuntimeFlags.h"
#include "platform/KeyboardCapture.h"
#include "profiles/ProfileStore.h"
#include "ui/FunctionPickers.h"
#include "ui/MainPainter.h"
#include "ui/MessagePreFilter.h"
#include "ui/PointerController.h"
#include "ui/SystemMenu.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

namespace virevur
{

// What the main window delegates to other parts of the program. Each hook runs on the window
// thread; a hook left unset does nothing.
struct MainWindowHooks {
    std::function<void()> uploadSettings;
    std::function<void()> startBlinkThread;
    std::function<void()> startIndicatorThread;
    std::function<void()> closeProgram;
    std::function<void()> addTrayIcon; // without one, hiding minimises the window
    // The profile export and import of the main page (file dialog, file, repaint).
    std::function<void()> exportProfile;
    std::function<void()> importProfile;
    // The macro editor's state and names as the paint needs them.
    std::function<void(MainPaintState&)> fillMacroState;
    // The macro editor (advanced page) actions, by advanced entry 0..6, and its controls.
    std::function<void(int advancedEntry)> advancedAction;
    std::function<void(bool create)> advancedControls;
    std::function<void()> fillMacroList;
    // Ends the event list's delay edit in progress, keeping what was typed.
    std::function<void()> endMacroEdit;
    // After every paint has reached the window (start-up timing, screenshots).
    std::function<void()> painted;
    // Once, after the first paint has reached the window: what the start-up leaves until the
    // window is up. Queued, so that it runs after the paint's own work.
    std::function<void()> firstPainted;
    // The window's look at input before dispatch (MessagePreFilter): whether a recording runs,
    // the key messages it records, and a right-button release on the advanced page (the event
    // list's context menu), with its screen position.
    std::function<bool()> recording;
    std::function<void(const KeyMessage&)> recordKeyMessage;
    // The virtual key of a key event that reached the window, by the window system's numbers.
    std::function<std::uint8_t(const WindowKey&)> virtualKeyOfWindowKey;
    std::function<void(QPoint screenPosition)> openEventMenu;
};

// The main window: frameless, titled "Virevur", shaped by the skin's mask, every pixel composed
// by MainPainter into one off-screen picture and presented in one copy. Pointer input goes
// through PointerController; the window carries out the actions with the settings model and the
// profile store. Window thread only, except requestRepaint-style calls through QtWindowPort.
class ZERA_VidurDlg : public QWidget, private PointerActions
{
    Q_OBJECT
public:
    ZERA_VidurDlg(const SkinLayout& layout, ProfileStore& store, RuntimeFlags& flags,
                  PictureSource& pictures, QWidget* parent = nullptr);
    ~ZERA_VidurDlg() override;

    MainWindowHooks hooks;

    // Shapes the window from its mask picture: the window takes the mask's size and loses its
    // light pixels; paintRegion is the same shape without the advanced page's three controls.
    // Without a usable mask the window stays a plain rectangle of kUnshapedSize.
    void applyMask(const QImage& mask);
    static constexpr QSize kUnshapedSize{800, 600};
    // A widget held inside this window right of the page (the demo's controls, where the
    // compositor places every window itself and a second one would land on the page); the
    // window grows by it and its shape takes it in. nullptr gives the widget up as a window
    // of its own, hidden.
    void setSidePanel(QWidget* panel);
    QSize maskSize() const { return m_maskSize; }
    const QRegion& paintRegion() const { return m_paintRegion; }
    // What the activation prompt's blink changes: the status line, and on the main page the
    // button the prompt names.
    QRegion promptRegion() const;

    PointerController& pointer() { return m_pointer; }
    FunctionPickerHost& pickers() { return m_pickers; }

    // The state a paint reads, copied under settingsLock.
    MainPaintState paintState();
    // The picture the next paint presents (also what screenshots and tests look at).
    QImage composePage();

    // The system menu (Alt+Space, a right click on the title row) and its commands: 16 the
    // about box, 0xF020 minimise in place, 0xF010 move, 0xF060 close (the close sequence),
    // 0xF120 restore. The window system's commands are compared without their low four bits.
    void showSystemMenu(QPoint global);
    void systemCommand(int command);
    SystemMenu& systemMenu() { return *m_systemMenu; }

    // Ends the window for good: the close sequence's last step and device removal. The
    // application's event loop ends with it.
    void endWindow();
    bool ended() const { return m_ended; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    // Watches the program's other windows: when one goes (a list, a menu, a dialog), the
    // pointer may be over this window without having moved.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PointerActions
    void endPageEdit() override;
    void repaintWindow() override;
    void repaintPaintRegion() override;
    void saveProfile() override;
    void importProfile() override;
    void exportProfile() override;
    void openFunctionPicker(int labelEntry) override;
    void closeFunctionPicker() override;
    void toggleDpiLevelEnabled(int level) override;
    void selectDpiLevel(int level) override;
    void setDpiStep(int level, int step) override;
    void setWheelStatus(int value) override;
    void setLedStatus(int mode) override;
    void dragWindow(int x, int y) override;
    void importMacros() override;
    void exportMacros() override;
    void addMacro() override;
    void deleteMacro() override;
    void toggleRecording() override;
    void storeRepeatCount() override;
    void toggleRepeatMode() override;
    void createAdvancedControls() override;
    void destroyAdvancedControls() override;
    void fillMacroList() override;
    void hideDroppingEdits() override;
    void applySettings() override;
    void showProfile(int profile) override;
    void minimiseWindow() override;
    void hideToTray() override;
    void restoreDefaults() override;
    void startBlinkThread() override;
    void startIndicatorThread() override;

    void advancedAction(int entry);
    // The hovers follow where the pointer is now, when this window is the one under it (a
    // window closed over it, or it came back under a pointer that did not move).
    void followPointer();

    const SkinLayout& m_layout;
    ProfileStore& m_store;
    SettingsModel& m_model;
    RuntimeFlags& m_flags;
    MainPainter m_painter;
    PointerController m_pointer;
    FunctionPickerHost m_pickers;
    SystemMenu* m_systemMenu;

    QSize m_maskSize;
    QRegion m_paintRegion;
    // The skin's shape (empty: a plain rectangle) and the widget beside the page.
    QRegion m_skinShape;
    QPointer<QWidget> m_sidePanel;
    void fitWindow();

    // Input before dispatch: recording, the event list's context menu, the key rule.
    std::unique_ptr<MessagePreFilter> m_preFilter;

    // Manual move, for window systems that cannot move a window on the program's behalf.
    bool m_manualDrag = false;
    QPoint m_dragOffset;
    bool m_ended = false;
};

} // namespace virevur
