#pragma once

#include "profiles/SettingsModel.h"
#include "ui/MainPaintState.h"
#include "ui/PickerControllers.h"
#include "ui/PictureSource.h"
#include "ui/SkinLayout.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace virevur
{

class FunctionPickerHost;
class WarningDlg;

// What both picker lists share: a pop-up list beside its parent (the main window for the main
// picker, the main picker for its group) whose pointer events reach the list under the pointer.
// While a list is open the pop-up grab sends every pointer event of the program to the newest
// list, wherever the press began; the lists pass each on by its screen position, so a press on
// one list and a release on the other chooses there, and a press elsewhere puts the lists away.
// The compositor places a pop-up relative to its parent, which also holds where move() is not
// honoured (Wayland). Window thread.
class PickerWindow : public QWidget
{
public:
    PickerWindow(FunctionPickerHost& host, QWidget* parent);

    // The pointer at a point of this list (local coordinates). The hovered item follows the
    // pointer before a press or release acts on it, even without a move before.
    void pointerMoved(QPoint p);
    void leftButtonPressed(QPoint p);
    void leftButtonReleased(QPoint p);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The list covers its whole window: no background to erase first.
    void present(const QImage& list);
    virtual PickerPointerHandling& pointerHandling() = 0;

    FunctionPickerHost& m_host;
};

// The sub-picker: a group of further functions, or the stored macros, beside the main picker.
class CSubMenuDlg : public PickerWindow, private SubPickerActions
{
public:
    // mainItem 7..10 of the main picker; itemCount fixed for the life of the list; macros: the
    // macro names the macro group shows.
    CSubMenuDlg(FunctionPickerHost& host, int mainItem, int itemCount, const MainPaintState& macros,
                QWidget* parent);

    const SubPickerController& controller() const { return m_controller; }
    QStringList texts() const { return m_texts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    PickerPointerHandling& pointerHandling() override { return m_controller; }

private:
    void repaintSubPicker() override;
    void chooseSubFunction(FunctionCode code) override;

    SubPickerController m_controller;
    QStringList m_texts;
};

// The main picker: functions 1–6 and the four groups 7–10, below the clicked button label.
class CMenuDlg : public PickerWindow, private MainPickerActions
{
public:
    CMenuDlg(FunctionPickerHost& host, QWidget* parent);
    ~CMenuDlg() override;

    const MainPickerController& controller() const { return m_controller; }
    CSubMenuDlg* subPicker() const { return m_subPicker; }

    // The left button went up over either list or beside them: a group that held the press
    // past its close goes now, and the group the pointer rests on opens.
    void pressEnded();
    // Takes down a group kept for the press (before this list goes: pop-ups close innermost
    // first).
    void dropClosedSubPicker();

protected:
    void paintEvent(QPaintEvent* event) override;
    PickerPointerHandling& pointerHandling() override { return m_controller; }

private:
    void repaintMainPicker() override;
    void openSubPicker(int mainItem) override;
    void closeSubPicker() override;
    void chooseFunction(FunctionCode code) override;

    // Whether the group holds the press that is still going on.
    bool subPickerHoldsPress() const;

    MainPickerController m_controller;
    QPointer<CSubMenuDlg> m_subPicker;
    // Closed while it held the press: kept shown until the release (see closeSubPicker).
    QPointer<CSubMenuDlg> m_closedSubPicker;
    // The group asked for while a closed one still held the press (0: none).
    int m_deferredGroup = 0;
};

// The function pickers of the main window: opens the main picker for a button label (after the
// left-button warning where needed), stores the choice with setButtonFunction and closes the
// lists. The main window owns it. Window thread.
class FunctionPickerHost
{
public:
    FunctionPickerHost(QWidget& mainWindow, const SkinLayout& layout, SettingsModel& model,
                       PictureSource& pictures);
    ~FunctionPickerHost();

    // The macro count and names the macro group shows, read when a list opens.
    std::function<MainPaintState()> macroState;
    MainPaintState macroStateNow() const;
    // After each paint of a picker list (benchmarks, screenshots).
    std::function<void(QWidget& list)> painted;
    // The main picker came or went (the pointer controller's pickerOpen).
    std::function<void(bool open)> openChanged;

    // The user clicked label entry 17..23; origin is the left end of the label's bottom edge
    // in screen coordinates. Runs the left-button warning first when no other button holds the
    // left click; a cancelled warning opens nothing. Returns whether the warning ran (the
    // press that opened it has then ended).
    bool open(int labelEntry, QPoint origin);
    // Destroys the main picker and its sub-picker, if any.
    void close();
    bool isOpen() const { return m_mainPicker != nullptr; }
    CMenuDlg* mainPicker() const { return m_mainPicker; }

    // The main window's paint begins: a choice in a sub-picker asked it to end the main picker.
    void mainWindowPainting();

    // Pointer events of the main window while a picker is open: an event over a picker list
    // goes to that list. Returns whether a list took it.
    bool routePointer(QEvent::Type type, QPoint global);
    // A press away from both lists while they are open: it puts them away and then acts where
    // it landed, as a click on the main page does while a list is open.
    void pressOutsideLists(Qt::MouseButton button, QPoint global);

    // The warning dialog as open() runs it, placed at origin (screen coordinates); for showing
    // it elsewhere too (screenshots).
    std::unique_ptr<WarningDlg> createWarning(QPoint origin);

    int pickerTarget() const { return m_pickerTarget; }
    QPoint pickerOrigin() const { return m_pickerOrigin; }
    bool closePickerOnPaint = false;
    // Kept between openings of the warning (0 until the pointer first moves over one).
    int warningHover = 0;
    // Where the list under a press must live until its release: on Wayland the press's
    // pointer grab belongs to that list's surface, and its end there makes the compositor
    // dismiss every list (xdg_popup.popup_done) before the release can choose.
    bool keepPressedListUntilRelease = false;

    // For the lists.
    const SkinLayout& layout() const { return m_layout; }
    PictureSource& pictures() { return m_pictures; }
    void assign(FunctionCode code);
    void chooseFromSubPicker(FunctionCode code);
    PickerWindow* listAt(QPoint global) const;
    void listPainted(QWidget& list);

private:
    void setOpen(CMenuDlg* picker);

    QWidget& m_window;
    const SkinLayout& m_layout;
    SettingsModel& m_model;
    PictureSource& m_pictures;
    QPointer<CMenuDlg> m_mainPicker;
    int m_pickerTarget = kFirstLabelEntry;
    QPoint m_pickerOrigin;
};

} // namespace virevur
