#pragma once

#include "profiles/SettingsModel.h"
#include "ui/MainPaintState.h"
#include "ui/PaintPlan.h"
#include "ui/PickerControllers.h"
#include "ui/SkinLayout.h"
#include "ui/WarningController.h"
#include "ui/win32/SkinnedWindow.h"
#include "ui/win32/Win32Pictures.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace virevur
{

class Win32PickerHost;

// A picker list's window: a borderless pop-up owned by the window it opens from, drawn from
// its paint plan and fed to its controller.
class Win32PickerList : public SkinnedWindow
{
public:
    const std::vector<std::string>& texts() const { return m_texts; }

protected:
    Win32PickerList(Win32PickerHost& host, const PickerPictures& pictures)
        : m_host(host), m_pictures(pictures)
    {
    }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual PickerPointerHandling& pointer() = 0;
    virtual PaintPlan plan() const = 0;
    bool show(int x, int y, const PickerGeometry& geometry, HWND owner);

    Win32PickerHost& m_host;
    const PickerPictures& m_pictures;
    std::vector<std::string> m_texts;
};

// The group of further functions or the stored macros beside the main picker.
class Win32SubPicker final : public Win32PickerList, private SubPickerActions
{
public:
    Win32SubPicker(Win32PickerHost& host, int mainItem, int itemCount, POINT at, HWND owner);
    const SubPickerController& controller() const { return m_controller; }

private:
    PickerPointerHandling& pointer() override { return m_controller; }
    PaintPlan plan() const override;
    void repaintSubPicker() override;
    void chooseSubFunction(FunctionCode code) override;
    SubPickerController m_controller;
};

// The main picker below the clicked button label.
class Win32MainPicker final : public Win32PickerList, private MainPickerActions
{
public:
    Win32MainPicker(Win32PickerHost& host, POINT at, HWND owner);
    ~Win32MainPicker() override;
    const MainPickerController& controller() const { return m_controller; }
    Win32SubPicker* subPicker() const { return m_subPicker.get(); }
    void hideLists();

private:
    PickerPointerHandling& pointer() override { return m_controller; }
    PaintPlan plan() const override;
    void repaintMainPicker() override;
    void openSubPicker(int mainItem) override;
    void closeSubPicker() override;
    void chooseFunction(FunctionCode code) override;
    MainPickerController m_controller;
    std::unique_ptr<Win32SubPicker> m_subPicker;
};

// The left-button warning: modal, shaped by its mask, placed at the label's bottom-left corner.
class Win32Warning final : public SkinnedWindow, private WarningActions
{
public:
    Win32Warning(Win32PickerHost& host, int& warningHover);
    // Runs the dialog until an area is clicked, Enter (confirm), Escape or closing (cancel);
    // the owner takes no input meanwhile. A dialog that cannot be made, or a program that ends
    // meanwhile, gives cancel.
    int run(POINT origin, HWND owner);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void repaintWarning() override;
    void endWarning(int result) override;

    Win32PickerHost& m_host;
    WarningController m_controller;
    int m_width = 0;
    int m_height = 0;
    int m_result = 0;
};

// The function pickers of the main window: opens the main picker for a button label (after the
// left-button warning where needed), stores the choice with setButtonFunction and closes the
// lists. Window thread.
class Win32PickerHost
{
public:
    Win32PickerHost(const SkinLayout& layout, SettingsModel& model, Win32Pictures& pictures);
    ~Win32PickerHost();

    // The macro count and names the macro group shows, read when a list opens.
    std::function<MainPaintState()> macroState;
    // The main picker came or went (the pointer controller's pickerOpen).
    std::function<void(bool open)> openChanged;
    // A choice was stored: the main window shows the new label (its paint ends the lists).
    std::function<void()> repaintMainWindow;

    // Label entry 17..23 clicked; origin is the left end of the label's bottom edge on the
    // screen. Returns whether the warning ran (the press that opened it has then ended).
    bool open(int labelEntry, POINT origin, HWND mainWindow);
    void close();
    bool isOpen() const { return m_mainPicker != nullptr; }
    Win32MainPicker* mainPicker() const { return m_mainPicker.get(); }
    // The main window's paint begins: a choice asked it to end the lists.
    void mainWindowPainting();

    int pickerTarget() const { return m_pickerTarget; }
    POINT pickerOrigin() const { return m_pickerOrigin; }
    int warningHover = 0; // kept between openings of the warning

    // For the lists.
    const SkinLayout& layout() const { return m_layout; }
    Win32Pictures& pictures() { return m_pictures; }
    HFONT listFont() const { return m_listFont; }
    HFONT warningFont() const { return m_warningFont; }
    PickerGeometry maskGeometry(const char* mask, int bands, int itemCount);
    void choose(FunctionCode code);

private:
    const SkinLayout& m_layout;
    SettingsModel& m_model;
    Win32Pictures& m_pictures;
    HFONT m_listFont;
    HFONT m_warningFont;
    std::unique_ptr<Win32MainPicker> m_mainPicker;
    int m_pickerTarget = 0;
    POINT m_pickerOrigin{0, 0};
    bool m_closePickerOnPaint = false;
};

} // namespace virevur
