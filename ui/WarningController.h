#pragma once

#include "ui/SkinLayout.h"

#include <array>

namespace virevur
{

// Results of the left-button warning.
inline constexpr int kWarningConfirm = 1;
inline constexpr int kWarningCancel = 2;

// The warning's hover for a point: 1 in the confirm area (entry 0, tested first, so it wins
// where the areas overlap), 2 in the cancel area (entry 1), 255 elsewhere.
int warningHoverAt(const std::array<SkinEntry, 3>& entries, int x, int y);

// What the warning's state machine asks of its dialog. Window thread.
class WarningActions
{
public:
    virtual ~WarningActions() = default;
    virtual void repaintWarning() = 0;
    virtual void endWarning(int result) = 0; // kWarningConfirm or kWarningCancel
};

// The left-button warning's pointer and key handling. The hover lives outside the dialog (the
// caller keeps it between openings: a dialog opened again shows the last hover until the
// pointer moves). Plain C++, window thread.
class WarningController
{
public:
    WarningController(const std::array<SkinEntry, 3>& entries, int& warningHover,
                      WarningActions& actions);

    void pointerMoved(int x, int y);
    // Releasing over an area ends the dialog with its result; anywhere else (outside both areas
    // or between them) nothing happens. A press does nothing of its own.
    void leftButtonReleased();
    // Enter confirms; Escape and closing the window cancel.
    void confirmKey();
    void cancel();

    int hover() const { return m_hover; }

private:
    const std::array<SkinEntry, 3>& m_entries;
    int& m_hover;
    WarningActions& m_actions;
};

} // namespace virevur
