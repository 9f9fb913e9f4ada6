#pragma once

#include "macros/KeyMessage.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace virevur
{

// The Windows virtual-key code of a Qt key event (letters, digits, Enter, Escape, Tab, Back,
// Space, the function keys); 0 for keys it does not know.
std::uint32_t virtualKeyOf(const QKeyEvent& event);
// A Qt key press or release as the window's pre-processing sees it: key-down or key-up (the
// system kinds while Alt is held, or for F10) and the virtual key.
KeyMessage keyMessageOf(const QKeyEvent& event);

// The main window's look at every input event before it is dispatched to the window or one of
// its controls, in this order:
//   1. while a recording runs, key messages go to recordKeyMessage (see recordedVirtualKey);
//   2. while the advanced page shows and no recording runs, a right-button release goes to
//      rightButtonReleased with its screen position;
//   3. an Escape key-down puts the open pop-up lists away (closeOpenLists): the main window keeps
//      the keyboard while they are open, so the lists never see the key themselves;
//   4. the general key rule (keyRuleConsumes): a consumed key event is dispatched to no widget.
// Everything else is dispatched as usual. Events of other windows (dialogs, menus) are not
// touched. Installed on the application; window thread.
class MessagePreFilter : public QObject
{
public:
    explicit MessagePreFilter(QWidget& mainWindow);
    ~MessagePreFilter() override;

    std::function<bool()> recording;
    std::function<void(const KeyMessage&)> recordKeyMessage;
    // The virtual key a key event records as (the window system's own numbers of the key
    // through the keyboard table); 0 or unset: virtualKeyOf. A held key records as repeated
    // key-downs, as the platform reports it: the releases Qt puts between its repeats are not
    // recorded.
    std::function<std::uint32_t(const QKeyEvent&)> recordedVirtualKey;
    std::function<bool()> advancedPageShown;
    std::function<void(QPoint screenPosition)> rightButtonReleased;
    // Closes the lists that are open, if any.
    std::function<void()> closeOpenLists;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace virevur
