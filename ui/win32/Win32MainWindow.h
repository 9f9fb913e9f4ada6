#pragma once

#include "device/RuntimeFlags.h"
#include "profiles/ProfileStore.h"
#include "ui/PaintPlan.h"
#include "ui/PointerController.h"
#include "ui/SkinLayout.h"
#include "ui/win32/SkinnedWindow.h"
#include "ui/win32/Win32Pickers.h"
#include "ui/win32/Win32Pictures.h"

#include <functional>
#include <memory>
#include <optional>

namespace virevur
{

class ComposeSurface;

// Messages the main window posts to itself from any thread.
inline constexpr UINT kRepaintMessage = WM_APP + 1;    // wParam 1: the prompt's area only
inline constexpr UINT kRunTasksMessage = WM_APP + 2;   // the port's queued tasks
inline constexpr UINT kEndPickersMessage = WM_APP + 3; // a choice ended the picker lists

// What the main window leaves to other parts of the program. Each hook runs on the window
// thread; a hook left unset does nothing (hiding then minimises).
struct Win32WindowHooks {
    std::function<void()> uploadSettings;
    std::function<void()> startBlinkThread;
    std::function<void()> startIndicatorThread;
    std::function<void()> closeProgram;
    std::function<void()> addTrayIcon; // into the notification area
    std::function<void()> exportProfile;
    std::function<void()> importProfile;
    // The macro editor's state and names as the paint needs them.
    std::function<void(MainPaintState&)> fillMacroState;
    // The macro editor's page: its actions by advanced entry 0..6, its controls (created as
    // children of the main window, inside the skin's edit and list rectangles), the macro
    // list's filling and the end of an in-place edit.
    std::function<void(int advancedEntry)> advancedAction;
    std::function<void(bool create)> advancedControls;
    std::function<void()> fillMacroList;
    std::function<void()> endMacroEdit;
    // A right-button release on the advanced page (no recording running): the event list's
    // context menu, at that screen point.
    std::function<void(POINT screen)> openEventMenu;
    // The system menu (a right click on the title row, Alt+Space) at that screen point, and the
    // about box (system command 16).
    std::function<void(POINT screen)> openSystemMenu;
    std::function<void()> showAboutBox;
    // Messages of the main window before its own handling (the tray's callback, the event
    // menu's commands, the keyboard hook's keys...): true when the hook took the message, with
    // the result in result.
    std::function<bool(UINT message, WPARAM, LPARAM, LRESULT& result)> message;
    // After each paint has reached the window.
    std::function<void()> painted;
};

// The main window: borderless, titled "Virevur", shaped by the skin's mask, each page composed
// off-screen from its paint plan and shown in one BitBlt. Pointer input goes through the
// PointerController; the actions go to the settings model, the profile store and the hooks.
// Window thread only; the port posts to it from other threads.
class Win32MainWindow final : public SkinnedWindow, private PointerActions
{
public:
    Win32MainWindow(const SkinLayout& layout, ProfileStore& store, RuntimeFlags& flags,
                    Win32Pictures& pictures, const MainWindowTexts& texts = {});
    ~Win32MainWindow() override;

    Win32WindowHooks hooks;

    // Creates the window, hidden, centred on the screen, shaped by the mask picture (without a
    // usable mask: an unshaped rectangle of 800 × 600).
    bool createWindow(const std::filesystem::path& maskPath);
    void show();

    int maskWidth() const { return m_maskWidth; }
    int maskHeight() const { return m_maskHeight; }
    PointerController& pointer() { return m_pointer; }
    Win32PickerHost& pickers() { return m_pickers; }
    MainPaintState paintState();

    // The whole page as the next paint shows it, in a surface of the mask's size.
    void composeInto(ComposeSurface& surface);

    // The window thread's own calls of the repaint kinds the port posts.
    void repaintAll();
    void repaintPrompt();

    // Ends the window for good (close sequence, unplug).
    void endWindow();
    bool ended() const { return m_ended; }

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();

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

    const SkinLayout& m_layout;
    ProfileStore& m_store;
    SettingsModel& m_model;
    RuntimeFlags& m_flags;
    Win32Pictures& m_pictures;
    MainWindowTexts m_texts;
    PointerController m_pointer;
    Win32PickerHost m_pickers;
    HFONT m_font;
    // Kept from paint to paint: a page the size of the window is not made anew for each blink.
    std::unique_ptr<ComposeSurface> m_surface;
    HRGN m_paintRegion = nullptr;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    bool m_ended = false;
};

} // namespace virevur
