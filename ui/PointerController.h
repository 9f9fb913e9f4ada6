#pragma once

#include "device/RuntimeFlags.h"
#include "ui/PointerActions.h"
#include "ui/SkinLayout.h"

#include <array>
#include <cstdint>

namespace virevur
{

// The first index i in 0..lastIndex whose area holds (x, y) (half-open rectangles, so the lower
// index wins where entries overlap), or 255 when none does or lastIndex is negative.
template <std::size_t N>
int hitTestEntries(int x, int y, const std::array<SkinEntry, N>& entries, int lastIndex)
{
    const int last = lastIndex < static_cast<int>(N) ? lastIndex : static_cast<int>(N) - 1;
    for (int i = 0; i <= last; ++i) {
        if (entries[static_cast<std::size_t>(i)].contains(x, y))
            return i;
    }
    return 255;
}

// The window's title row, where a right click opens the system menu: the band from the window's
// top down to the lowest edge of the title bar's own controls (the page tabs, minimise and hide:
// main entries 9 to 13; entries without an area do not count). 0 when the skin has none.
int titleRowBottom(const SkinLayout& layout);

// Turns pointer moves, presses and releases on the main window into hover state and actions.
// Plain C++ so the whole state machine is testable without a display. Window thread only; the
// page and the two thread flags live in RuntimeFlags because the animation threads read them.
class PointerController
{
public:
    PointerController(const SkinLayout& layout, RuntimeFlags& flags, PointerActions& actions);

    void pointerMoved(int x, int y);
    // A press or release first ends an edit in progress on the page's controls (endPageEdit),
    // as a click elsewhere ends it, then runs the entry's command.
    void leftButtonPressed(int x, int y);
    void leftButtonReleased();
    // The window system took the press over (a window move) and the release will not come:
    // the pressed look ends without any release action.
    void pressTakenOver();

    // The page changes, also reachable from outside (the tray restores the main page's state).
    void goToMainPage();
    void goToAdvancedPage();
    void goToColorPage();

    int mainHover() const { return m_mainHover; }
    int colorHover() const { return m_colorHover; }
    int advancedHover() const { return m_advancedHover; }
    bool pointerDown() const { return m_pointerDown; }
    UiPage page() const { return m_flags.currentPage.load(); }

    // Set by the window when a function picker window opens or goes away.
    void setPickerOpen(bool open) { m_pickerOpen = open; }
    bool pickerOpen() const { return m_pickerOpen; }

private:
    void pressOnMainPage(int x, int y);
    void pressOnAdvancedPage(int x, int y);
    void pressOnColorPage(int x, int y);
    void repaintForHover();

    const SkinLayout& m_layout;
    RuntimeFlags& m_flags;
    PointerActions& m_actions;

    int m_mainHover = 255;
    int m_colorHover = 255;
    int m_advancedHover = 255;
    int m_previousMainHover = 255;
    int m_previousColorHover = 255;
    int m_previousAdvancedHover = 255;
    bool m_pointerDown = false;
    bool m_pickerOpen = false;
};

} // namespace virevur
