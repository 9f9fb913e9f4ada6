#pragma once

namespace virevur
{

// What the pointer controller asks the rest of the program to do. The main window implements it
// with the settings model, the profile store, the upload and the Qt window; tests record calls.
// Every call comes from the window thread.
class PointerActions
{
public:
    virtual ~PointerActions() = default;

    // Ends an edit in progress on the page's controls (the event list's delay editor), keeping
    // what was typed, as a focus loss would. Every press and release of the window's pointer
    // runs it before any command, so no command acts on a table with an edit open.
    virtual void endPageEdit() = 0;

    // Repaints: the whole window, or only the advanced page's region that spares its controls.
    virtual void repaintWindow() = 0;
    virtual void repaintPaintRegion() = 0;

    // Main page presses.
    virtual void saveProfile() = 0;   // current profile to its section
    virtual void importProfile() = 0; // asks for a file; Cancel changes nothing
    virtual void exportProfile() = 0;
    virtual void openFunctionPicker(int labelEntry) = 0; // entry 17..23 (slot entry - 16)
    virtual void closeFunctionPicker() = 0;
    virtual void toggleDpiLevelEnabled(int level) = 0;
    virtual void selectDpiLevel(int level) = 0;
    virtual void setDpiStep(int level, int step) = 0;
    virtual void setWheelStatus(int value) = 0;
    virtual void setLedStatus(int mode) = 0;
    // Starts moving the window with the pointer; (x, y) is the press in client coordinates.
    virtual void dragWindow(int x, int y) = 0;

    // Advanced page (the macro editor) presses.
    virtual void importMacros() = 0;
    virtual void exportMacros() = 0;
    virtual void addMacro() = 0;
    virtual void deleteMacro() = 0;
    virtual void toggleRecording() = 0;
    virtual void storeRepeatCount() = 0;
    virtual void toggleRepeatMode() = 0;
    virtual void createAdvancedControls() = 0;
    virtual void destroyAdvancedControls() = 0;
    virtual void fillMacroList() = 0;

    // Releases of the shared window controls.
    virtual void hideDroppingEdits() = 0;      // reload the applied settings, then hide to the tray
    virtual void applySettings() = 0;          // upload
    virtual void showProfile(int profile) = 0; // 1..5: make current and load, nothing uploaded
    virtual void minimiseWindow() = 0;
    virtual void hideToTray() = 0;
    virtual void restoreDefaults() = 0;

    // The animation threads; the controller has already set their running flag.
    virtual void startBlinkThread() = 0;
    virtual void startIndicatorThread() = 0;
};

} // namespace virevur
