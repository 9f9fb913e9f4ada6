#pragma once

#include "profiles/ProfileSettings.h"
#include "ui/PickerGeometry.h"

namespace virevur
{

// The label entries 17..23 of the main page belong to slots K1..K7.
inline constexpr int kFirstLabelEntry = 17;
inline constexpr int kLastLabelEntry = 23;
inline int slotOfLabelEntry(int labelEntry)
{
    return labelEntry - 16;
}

// Main picker items 1..6 assign codes 1..6; items 7..10 open a group of further functions.
inline constexpr int kFirstGroupItem = 7;
inline constexpr int kLastGroupItem = 10;
inline constexpr int kMacroGroupItem = 9;

// The number of items of the sub-picker that main item opens: 7 → 8 (codes 11–18), 8 → 6 (codes
// 21–26), 9 → macroCount (codes 41 onward), 10 → 10 (codes 31–40); 0 for any other item.
int subPickerItemCount(int mainItem, int macroCount);

// The code item a (1-based) of that sub-picker assigns: 10 + a, 20 + a, 40 + a or 30 + a for
// main items 7, 8, 9 and 10.
FunctionCode subPickerCode(int mainItem, int subItem);

// Where the sub-picker of mainItem opens, in the same coordinates as mainTopLeft (the main
// picker's window position): right of the main list, and vertically so that with equal item
// heights the sub-list's bottom edge is level with the bottom of its item's band.
struct PickerPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PickerPoint&) const = default;
};
PickerPoint subPickerPosition(PickerPoint mainTopLeft, const PickerGeometry& main, int mainItem,
                              int macroCount);

// A label click asks first when no slot other than n (1..7) holds the left click (code 1), so
// the user knows that the left click is about to move elsewhere.
bool needsLeftButtonWarning(const ProfileSettings& settings, int n);

// The pointer as a picker list takes it, whichever list it is (points in the list's own
// coordinates). Window thread.
class PickerPointerHandling
{
public:
    virtual ~PickerPointerHandling() = default;
    virtual void pointerMoved(int x, int y) = 0;
    virtual void leftButtonPressed() = 0;
    virtual void leftButtonReleased() = 0;
};

// What the main picker's state machine asks of its window. Window thread.
class MainPickerActions
{
public:
    virtual ~MainPickerActions() = default;
    virtual void repaintMainPicker() = 0;
    virtual void openSubPicker(int mainItem) = 0; // 7..10; a fresh one each time
    virtual void closeSubPicker() = 0;
    // Items 1..6: store the code for the button being edited and end the picker.
    virtual void chooseFunction(FunctionCode code) = 0;
};

// The main picker's pointer handling. Every change of the hovered band and every press and
// release refresh the list; a refresh closes the open sub-picker and, while one of items 7..10
// is under the pointer, opens a fresh one beside it. So moving onto another item closes the
// group, and resting on or clicking a group item shows a fresh one. Plain C++, window thread.
class MainPickerController final : public PickerPointerHandling
{
public:
    MainPickerController(PickerGeometry geometry, MainPickerActions& actions);

    void pointerMoved(int x, int y) override;
    void leftButtonPressed() override;
    // Items 1..6 assign on release; 7..10 act on hover, not on release; the bands below item 10
    // assign nothing.
    void leftButtonReleased() override;

    int menuHover() const { return m_menuHover; }
    bool menuHeld() const { return m_menuHeld; }
    bool subMenuOpen() const { return m_subMenuOpen; }
    const PickerGeometry& geometry() const { return m_geometry; }

private:
    void refresh();

    PickerGeometry m_geometry;
    MainPickerActions& m_actions;
    int m_menuHover = 255;
    bool m_menuHeld = false;
    bool m_subMenuOpen = false;
};

// What the sub-picker's state machine asks of its window. Window thread.
class SubPickerActions
{
public:
    virtual ~SubPickerActions() = default;
    virtual void repaintSubPicker() = 0;
    // Store the code for the button being edited and close both lists.
    virtual void chooseSubFunction(FunctionCode code) = 0;
};

// The sub-picker's pointer handling: the hovered item follows the pointer over the picker's own
// items only; a release over an item assigns its code, anywhere else nothing happens and the
// lists stay open. Plain C++, window thread.
class SubPickerController final : public PickerPointerHandling
{
public:
    // geometry holds the sub-picker's item count in its list height (see pickerGeometry).
    SubPickerController(PickerGeometry geometry, int mainItem, int itemCount,
                        SubPickerActions& actions);

    void pointerMoved(int x, int y) override;
    void leftButtonPressed() override;
    void leftButtonReleased() override;

    int subMenuHover() const { return m_subMenuHover; }
    bool subMenuHeld() const { return m_subMenuHeld; }
    int mainItem() const { return m_mainItem; }
    int itemCount() const { return m_itemCount; }
    const PickerGeometry& geometry() const { return m_geometry; }

private:
    PickerGeometry m_geometry;
    int m_mainItem;
    int m_itemCount;
    SubPickerActions& m_actions;
    int m_subMenuHover = 255;
    bool m_subMenuHeld = false;
};

} // namespace virevur
