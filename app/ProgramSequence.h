#pragma once

#include "device/DeviceLink.h"
#include "device/SettingsUploader.h"
#include "platform/DataPaths.h"
#include "platform/Hid.h"
#include "platform/WindowPort.h"
#include "profiles/ProfileStore.h"
#include "ui/SkinLayout.h"

#include <functional>
#include <string_view>

namespace virevur
{

// What the window's toolkit does at the steps of the start-up and the close sequence. Each runs
// on the window thread; an unset step is skipped.
struct ProgramSequenceSteps {
    std::function<void()> startDriverThread; // first: the worker threads cope with no mouse yet
    std::function<void()> startBlinkThread;  // blinkRunning is set already
    std::function<void()> titleWindow;       // "Virevur"
    std::function<void()> shapeWindow;       // from "main_mask.jpg"
    std::function<void()> loadMacros;        // the macro file
    std::function<void()> loadEventMenu;     // the event list's context menu
    std::function<void()> macrosLoaded;      // the macro editor's first selected line
    std::function<void()> loadTrayMenu;
    // The window comes up: shown, or (hidden) through its hide path into the tray.
    std::function<void(bool hidden)> showWindow;

    std::function<void()> releaseKeyboard; // a recording's keyboard; also when the program ends
    std::function<void()> releaseAltKeys;  // seven key-ups of Alt
    std::function<void()> removeTrayIcon;
    std::function<void()> endWindow;
    std::function<bool()> windowEnded;
    std::function<void()> programEnded; // the message loop ends (or the demo goes on)
};

// The program's start-up in its fixed order, its close sequence and its device and power events,
// on the parts every window shares (the mouse, the settings and their store, the skin, the
// upload), whatever toolkit draws the window. Window thread.
class ProgramSequence
{
public:
    // The prompt shown when no mouse is attached at start-up.
    static constexpr std::string_view kInsertMousePrompt = "請插入【Zozediv】USB鼠標";

    ProgramSequence(const ProgramPaths& paths, HidBackend& hid, DeviceLink& link,
                    ProfileStore& store, SkinLayout& layout, SettingsUploader& uploader,
                    WindowPort& window, RuntimeFlags& flags);

    ProgramSequenceSteps steps;

    // The start-up. Ends with the window up, or with the program ended (a missing skin file, no
    // mouse): then ended() is true.
    void initialise(bool hidden);
    // Alt releases, tray icon removed, release report when the mouse is open, window ended.
    void closeProgram();
    // The window ends without the close sequence (unplug), or as its last step.
    void endProgram();
    // Arrivals rescan while the mouse is absent; removal of the mouse ends the program without
    // the close sequence (nothing to release on a mouse that is gone).
    void onHidEvent(const HidEvent& event);
    // Suspend or resume: the mouse may have lost its settings.
    void onPowerEvent();

    bool ended() const { return steps.windowEnded && steps.windowEnded(); }
    bool closeSequenceRan() const { return m_closeRan; }

private:
    static void run(const std::function<void()>& step)
    {
        if (step)
            step();
    }

    const ProgramPaths& m_paths;
    HidBackend& m_hid;
    DeviceLink& m_link;
    ProfileStore& m_store;
    SkinLayout& m_layout;
    SettingsUploader& m_uploader;
    WindowPort& m_window;
    RuntimeFlags& m_flags;
    bool m_closeRan = false;
};

} // namespace virevur
