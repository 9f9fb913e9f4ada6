#include "ui/win32/Win32Pickers.h"

#include "ui/win32/GdiPainter.h"

#include <algorithm>

namespace virevur
{

namespace
{
constexpr DWORD kListStyle = WS_POPUP | WS_CLIPSIBLINGS;
// Off the taskbar; the lists never take the activation from the main window.
constexpr DWORD kListExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

void paintPlanOnto(HWND hwnd, Win32Pictures& pictures, const PaintPlan& plan, HFONT font, int width,
                   int height)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    ComposeSurface surface(width, height);
    runPaintPlan(surface, pictures, plan, font);
    surface.present(dc);
    EndPaint(hwnd, &paint);
}
} // namespace

// ---- the lists ----

bool Win32PickerList::show(int x, int y, const PickerGeometry& geometry, HWND owner)
{
    if (!create(kListExStyle, kListStyle, L"", x, y, std::max(geometry.itemWidth, 1),
                std::max(geometry.listHeight, 1), owner))
        return false;
    // A list without items has nothing to show.
    if (geometry.listHeight > 0)
        ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    return true;
}

LRESULT Win32PickerList::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole list
    case WM_PAINT: {
        RECT client;
        GetClientRect(hwnd(), &client);
        paintPlanOnto(hwnd(), m_host.pictures(), plan(), m_host.listFont(), client.right,
                      client.bottom);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p = messagePoint(lParam);
        pointer().pointerMoved(p.x, p.y);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The hovered item follows the pointer before the press acts on it.
        const POINT p = messagePoint(lParam);
        pointer().pointerMoved(p.x, p.y);
        pointer().leftButtonPressed();
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p = messagePoint(lParam);
        pointer().pointerMoved(p.x, p.y);
        pointer().leftButtonReleased();
        return 0;
    }
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

Win32SubPicker::Win32SubPicker(Win32PickerHost& host, int mainItem, int itemCount, POINT at,
                               HWND owner)
    : Win32PickerList(host, kSubPickerPictures),
      m_controller(host.maskGeometry(kSubPickerPictures.mask, kSubPickerBands, itemCount), mainItem,
                   itemCount, *this)
{
    const MainPaintState macros = host.macroState ? host.macroState() : MainPaintState{};
    for (int a = 1; a <= itemCount; ++a) {
        if (mainItem == kMacroGroupItem)
            m_texts.push_back(macros.macroNames[static_cast<std::size_t>(
                std::clamp(a - 1, 0, kMacroSlotCount - 1))]);
        else
            m_texts.push_back(
                host.layout().functionNames[static_cast<std::size_t>(subPickerCode(mainItem, a))]);
    }
    show(at.x, at.y, m_controller.geometry(), owner);
}

PaintPlan Win32SubPicker::plan() const
{
    return planPickerList(m_pictures, m_controller.geometry(), m_controller.subMenuHover(),
                          m_controller.subMenuHeld(), m_texts);
}

void Win32SubPicker::repaintSubPicker()
{
    InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
}

void Win32SubPicker::chooseSubFunction(FunctionCode code)
{
    m_host.choose(code);
}

Win32MainPicker::Win32MainPicker(Win32PickerHost& host, POINT at, HWND owner)
    : Win32PickerList(host, kMainPickerPictures),
      m_controller(host.maskGeometry(kMainPickerPictures.mask, kMainPickerBands, kMainPickerBands),
                   *this)
{
    for (int i = 1; i <= kMainPickerBands; ++i)
        m_texts.push_back(host.layout().functionNames[static_cast<std::size_t>(i)]);
    // The title by which the original lists found each other; kept for tools that look.
    show(at.x, at.y, m_controller.geometry(), owner);
    SetWindowTextW(hwnd(), L"MainMenuDlg");
}

Win32MainPicker::~Win32MainPicker()
{
    // The group goes first: it is owned by this list's window.
    m_subPicker.reset();
}

void Win32MainPicker::hideLists()
{
    if (m_subPicker && m_subPicker->hwnd())
        ShowWindow(m_subPicker->hwnd(), SW_HIDE);
    if (hwnd())
        ShowWindow(hwnd(), SW_HIDE);
}

PaintPlan Win32MainPicker::plan() const
{
    return planPickerList(m_pictures, m_controller.geometry(), m_controller.menuHover(),
                          m_controller.menuHeld(), m_texts);
}

void Win32MainPicker::repaintMainPicker()
{
    InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
}

void Win32MainPicker::openSubPicker(int mainItem)
{
    RECT window;
    GetWindowRect(hwnd(), &window);
    const int macroCount = m_host.macroState ? m_host.macroState().macroCount : 0;
    const PickerPoint at = subPickerPosition(PickerPoint{window.left, window.top},
                                             m_controller.geometry(), mainItem, macroCount);
    m_subPicker = std::make_unique<Win32SubPicker>(
        m_host, mainItem, subPickerItemCount(mainItem, macroCount), POINT{at.x, at.y}, hwnd());
}

void Win32MainPicker::closeSubPicker()
{
    m_subPicker.reset();
}

void Win32MainPicker::chooseFunction(FunctionCode code)
{
    m_host.choose(code);
}

// ---- the warning ----

Win32Warning::Win32Warning(Win32PickerHost& host, int& warningHover)
    : m_host(host), m_controller(host.layout().warningEntries, warningHover, *this)
{
}

int Win32Warning::run(POINT origin, HWND owner)
{
    // The dialog's size and shape come from its mask, made anew at each opening.
    const auto shape = buildMaskRegion(m_host.pictures().skinsDir() / "warning_mask.bmp");
    if (!shape)
        return kWarningCancel;
    m_width = shape->width;
    m_height = shape->height;
    if (!create(WS_EX_TOOLWINDOW, WS_POPUP, L"", origin.x, origin.y, m_width, m_height, owner)) {
        DeleteObject(shape->region);
        return kWarningCancel;
    }
    SetWindowRgn(hwnd(), shape->region, FALSE); // the window takes the region over
    EnableWindow(owner, FALSE);
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(hwnd());
    MSG message;
    while (m_result == 0) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: hand the quit on to the main loop.
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));
            m_result = kWarningCancel;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (!IsWindow(owner))
            m_result = kWarningCancel;
    }
    if (IsWindow(owner))
        EnableWindow(owner, TRUE);
    destroy();
    if (IsWindow(owner))
        SetForegroundWindow(owner);
    return m_result;
}

LRESULT Win32Warning::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintPlanOnto(
            hwnd(), m_host.pictures(),
            planWarning(m_host.layout().warningEntries, m_width, m_height, m_controller.hover()),
            m_host.warningFont(), m_width, m_height);
        return 0;
    case WM_MOUSEMOVE: {
        const POINT p = messagePoint(lParam);
        m_controller.pointerMoved(p.x, p.y);
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p = messagePoint(lParam);
        m_controller.pointerMoved(p.x, p.y);
        m_controller.leftButtonReleased();
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            m_controller.confirmKey();
        else if (wParam == VK_ESCAPE)
            m_controller.cancel();
        return 0;
    case WM_CLOSE:
        m_controller.cancel();
        return 0;
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

void Win32Warning::repaintWarning()
{
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void Win32Warning::endWarning(int result)
{
    m_result = result;
}

// ---- the host ----

Win32PickerHost::Win32PickerHost(const SkinLayout& layout, SettingsModel& model,
                                 Win32Pictures& pictures)
    : m_layout(layout), m_model(model), m_pictures(pictures),
      m_listFont(createSkinFont(mainWindowFaces(), 10)),
      m_warningFont(createSkinFont(warningFaces(), 10))
{
}

Win32PickerHost::~Win32PickerHost()
{
    m_mainPicker.reset();
    DeleteObject(m_listFont);
    DeleteObject(m_warningFont);
}

PickerGeometry Win32PickerHost::maskGeometry(const char* mask, int bands, int itemCount)
{
    const GdiPicture* picture = m_pictures.picture(mask);
    if (!picture)
        return {};
    return pickerGeometry(picture->width(), picture->height(), bands, itemCount);
}

bool Win32PickerHost::open(int labelEntry, POINT origin, HWND mainWindow)
{
    close();
    m_pickerTarget = labelEntry;
    m_pickerOrigin = origin;
    bool warned = false;
    if (needsLeftButtonWarning(m_model.snapshot(), slotOfLabelEntry(labelEntry))) {
        warned = true;
        // No lock is held while the dialog waits for the user.
        Win32Warning warning(*this, warningHover);
        if (warning.run(origin, mainWindow) == kWarningCancel || !IsWindow(mainWindow))
            return warned;
    }
    m_mainPicker = std::make_unique<Win32MainPicker>(*this, origin, mainWindow);
    if (openChanged)
        openChanged(true);
    return warned;
}

void Win32PickerHost::close()
{
    if (!m_mainPicker)
        return;
    m_mainPicker.reset();
    m_closePickerOnPaint = false;
    if (openChanged)
        openChanged(false);
}

void Win32PickerHost::choose(FunctionCode code)
{
    m_model.setButtonFunction(slotOfLabelEntry(m_pickerTarget), code);
    // Both lists go from sight now; the main window's paint, brought about at once, ends them
    // (they are in the middle of handling this release).
    m_closePickerOnPaint = true;
    if (m_mainPicker)
        m_mainPicker->hideLists();
    if (repaintMainWindow)
        repaintMainWindow();
}

void Win32PickerHost::mainWindowPainting()
{
    if (!m_closePickerOnPaint)
        return;
    close();
}

} // namespace virevur
