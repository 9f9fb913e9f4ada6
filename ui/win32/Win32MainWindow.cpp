#include "ui/win32/Win32MainWindow.h"

#include "ui/PaintStateSnapshot.h"
#include "ui/win32/GdiPainter.h"

#include <mutex>

namespace virevur
{

namespace
{
constexpr int kUnshapedWidth = 800;
constexpr int kUnshapedHeight = 600;
constexpr int kPromptButtonBase = 68; // main entry 68 + n shows button n with the prompt
constexpr UINT kAboutCommand = 16;

RECT entryRect(const SkinEntry& entry)
{
    return RECT{entry.x, entry.y, entry.x + entry.width, entry.y + entry.height};
}
} // namespace

Win32MainWindow::Win32MainWindow(const SkinLayout& layout, ProfileStore& store, RuntimeFlags& flags,
                                 Win32Pictures& pictures, const MainWindowTexts& texts)
    : m_layout(layout), m_store(store), m_model(store.model()), m_flags(flags),
      m_pictures(pictures), m_texts(texts), m_pointer(layout, flags, *this),
      m_pickers(layout, store.model(), pictures), m_font(createSkinFont(mainWindowFaces(), 10))
{
    m_pickers.openChanged = [this](bool open) { m_pointer.setPickerOpen(open); };
    m_pickers.macroState = [this] { return paintState(); };
    m_pickers.repaintMainWindow = [this] {
        if (!hwnd())
            return;
        InvalidateRect(hwnd(), nullptr, FALSE);
        // Also when the window does not paint (hidden, minimised): the lists end either way.
        PostMessageW(hwnd(), kEndPickersMessage, 0, 0);
    };
}

Win32MainWindow::~Win32MainWindow()
{
    m_pickers.close();
    destroy();
    if (m_paintRegion)
        DeleteObject(m_paintRegion);
    DeleteObject(m_font);
}

bool Win32MainWindow::createWindow(const std::filesystem::path& maskPath)
{
    const auto shape = buildMaskRegion(maskPath);
    m_maskWidth = shape ? shape->width : kUnshapedWidth;
    m_maskHeight = shape ? shape->height : kUnshapedHeight;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - m_maskWidth) / 2;
    const int y = work.top + (work.bottom - work.top - m_maskHeight) / 2;
    // A captionless pop-up with a system menu and a taskbar button; children (the advanced
    // page's controls) are left out of its paints.
    if (!create(WS_EX_APPWINDOW, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                L"Virevur", x, y, m_maskWidth, m_maskHeight, nullptr)) {
        if (shape)
            DeleteObject(shape->region);
        return false;
    }
    if (shape) {
        // The advanced page repaints the shape without its three controls' rectangles.
        m_paintRegion = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(m_paintRegion, shape->region, nullptr, RGN_COPY);
        for (const SkinRect* rect :
             {&m_layout.macroNameEditRect, &m_layout.eventListRect, &m_layout.macroListRect}) {
            if (rect->right <= rect->left || rect->bottom <= rect->top)
                continue;
            HRGN cut = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
            CombineRgn(m_paintRegion, m_paintRegion, cut, RGN_XOR);
            DeleteObject(cut);
        }
        SetWindowRgn(hwnd(), shape->region, TRUE); // the window takes the region over
    }
    return true;
}

void Win32MainWindow::show()
{
    if (!hwnd())
        return;
    ShowWindow(hwnd(), SW_SHOW);
    UpdateWindow(hwnd());
}

MainPaintState Win32MainWindow::paintState()
{
    MainPaintState state = snapshotPaintState(m_pointer, m_flags, m_model);
    if (hooks.fillMacroState)
        hooks.fillMacroState(state);
    return state;
}

void Win32MainWindow::composeInto(ComposeSurface& surface)
{
    runPaintPlan(surface, m_pictures, planMainPage(m_layout, paintState(), m_texts), m_font);
}

void Win32MainWindow::paint()
{
    m_pickers.mainWindowPainting();
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(hwnd(), &paintStruct);
    if (!m_surface)
        m_surface = std::make_unique<ComposeSurface>(m_maskWidth, m_maskHeight);
    else
        m_surface->clear();
    composeInto(*m_surface);
    // One copy, clipped by the system to what is to be repainted.
    m_surface->present(dc);
    EndPaint(hwnd(), &paintStruct);
    if (hooks.painted)
        hooks.painted();
}

void Win32MainWindow::repaintAll()
{
    if (hwnd())
        InvalidateRect(hwnd(), nullptr, FALSE);
}

void Win32MainWindow::repaintPrompt()
{
    if (!hwnd())
        return;
    const auto& main = m_layout.mainEntries;
    RECT status = entryRect(main[1]);
    InvalidateRect(hwnd(), &status, FALSE);
    const int button = kPromptButtonBase + m_flags.blinkButton;
    if (m_flags.currentPage == UiPage::Main && button >= 0 && button < int(main.size())) {
        RECT buttonRect = entryRect(main[static_cast<std::size_t>(button)]);
        InvalidateRect(hwnd(), &buttonRect, FALSE);
    }
}

void Win32MainWindow::endWindow()
{
    if (m_ended)
        return;
    m_ended = true;
    m_pickers.close();
    destroy();
}

LRESULT Win32MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hooks.message) {
        LRESULT result = 0;
        if (hooks.message(message, wParam, lParam, result))
            return result;
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole picture
    case WM_PAINT:
        paint();
        return 0;
    case kRepaintMessage:
        if (wParam == 1)
            repaintPrompt();
        else
            repaintAll();
        return 0;
    case kEndPickersMessage:
        m_pickers.mainWindowPainting();
        return 0;
    case WM_MOUSEMOVE: {
        const POINT p = messagePoint(lParam);
        m_pointer.pointerMoved(p.x, p.y);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT p = messagePoint(lParam);
        m_pointer.pointerMoved(p.x, p.y);
        m_pointer.leftButtonPressed(p.x, p.y);
        return 0;
    }
    case WM_LBUTTONUP: {
        const POINT p = messagePoint(lParam);
        m_pointer.pointerMoved(p.x, p.y);
        m_pointer.leftButtonReleased();
        return 0;
    }
    case WM_RBUTTONUP: {
        const POINT p = messagePoint(lParam);
        POINT screen = p;
        ClientToScreen(hwnd(), &screen);
        if (p.y < titleRowBottom(m_layout)) {
            if (hooks.openSystemMenu)
                hooks.openSystemMenu(screen);
        } else if (m_flags.currentPage == UiPage::Advanced && hooks.openEventMenu) {
            hooks.openEventMenu(screen);
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case kAboutCommand:
            if (hooks.showAboutBox)
                hooks.showAboutBox();
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd(), SW_MINIMIZE);
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
        }
    case WM_KEYDOWN:
        // Enter and Escape never end the window.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0;
        return defaultHandling(message, wParam, lParam);
    case WM_CLOSE:
        if (hooks.closeProgram)
            hooks.closeProgram();
        else
            endWindow();
        return 0;
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

// ---- PointerActions ----

void Win32MainWindow::endPageEdit()
{
    if (hooks.endMacroEdit)
        hooks.endMacroEdit();
}

void Win32MainWindow::repaintWindow()
{
    repaintAll();
}

void Win32MainWindow::repaintPaintRegion()
{
    if (!hwnd())
        return;
    if (m_paintRegion)
        InvalidateRgn(hwnd(), m_paintRegion, FALSE);
    else
        InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
}

void Win32MainWindow::saveProfile()
{
    std::lock_guard lock(m_model.settingsLock);
    m_store.saveProfile(m_model.currentProfile);
}

void Win32MainWindow::importProfile()
{
    if (hooks.importProfile)
        hooks.importProfile();
}

void Win32MainWindow::exportProfile()
{
    if (hooks.exportProfile)
        hooks.exportProfile();
}

void Win32MainWindow::openFunctionPicker(int labelEntry)
{
    const SkinEntry& label = m_layout.mainEntries[static_cast<std::size_t>(labelEntry)];
    // The left end of the label's bottom edge, on the screen.
    POINT origin{label.x, label.y + label.height};
    ClientToScreen(hwnd(), &origin);
    // The warning dialog took the pointer over: the press that opened it has ended there.
    if (m_pickers.open(labelEntry, origin, hwnd()))
        m_pointer.pressTakenOver();
}

void Win32MainWindow::closeFunctionPicker()
{
    m_pickers.close();
}

void Win32MainWindow::toggleDpiLevelEnabled(int level)
{
    m_model.toggleDpiLevelEnabled(level);
}
void Win32MainWindow::selectDpiLevel(int level)
{
    m_model.selectDpiLevel(level);
}
void Win32MainWindow::setDpiStep(int level, int step)
{
    m_model.setDpiStep(level, step);
}
void Win32MainWindow::setWheelStatus(int value)
{
    m_model.setWheelStatus(value);
}
void Win32MainWindow::setLedStatus(int mode)
{
    m_model.setLedStatus(mode);
}

void Win32MainWindow::dragWindow(int, int)
{
    // The system moves the window with the pointer (its move loop keeps the button's release
    // to itself): the pressed look ends here.
    POINT screen;
    GetCursorPos(&screen);
    ReleaseCapture();
    PostMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    m_pointer.pressTakenOver();
}

void Win32MainWindow::advancedAction(int entry)
{
    if (hooks.advancedAction)
        hooks.advancedAction(entry);
    repaintAll();
}

void Win32MainWindow::importMacros()
{
    advancedAction(0);
}
void Win32MainWindow::exportMacros()
{
    advancedAction(1);
}
void Win32MainWindow::addMacro()
{
    advancedAction(2);
}
void Win32MainWindow::deleteMacro()
{
    advancedAction(3);
}
void Win32MainWindow::toggleRecording()
{
    advancedAction(4);
}
void Win32MainWindow::storeRepeatCount()
{
    advancedAction(5);
}
void Win32MainWindow::toggleRepeatMode()
{
    advancedAction(6);
}

void Win32MainWindow::createAdvancedControls()
{
    if (hooks.advancedControls)
        hooks.advancedControls(true);
}

void Win32MainWindow::destroyAdvancedControls()
{
    if (hooks.advancedControls)
        hooks.advancedControls(false);
}

void Win32MainWindow::fillMacroList()
{
    if (hooks.fillMacroList)
        hooks.fillMacroList();
}

void Win32MainWindow::hideDroppingEdits()
{
    {
        std::lock_guard lock(m_model.settingsLock);
        m_store.saveDpiLevel(kAppliedSlot);
        m_store.loadProfile(kAppliedSlot);
    }
    hideToTray();
    repaintAll();
}

void Win32MainWindow::applySettings()
{
    if (hooks.uploadSettings)
        hooks.uploadSettings();
}

void Win32MainWindow::showProfile(int profile)
{
    std::lock_guard lock(m_model.settingsLock);
    m_model.currentProfile = profile;
    m_store.loadProfile(profile);
}

void Win32MainWindow::minimiseWindow()
{
    // As the system menu's minimise: the window minimises in place.
    PostMessageW(hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void Win32MainWindow::hideToTray()
{
    if (hooks.addTrayIcon)
        hooks.addTrayIcon();
    else
        ShowWindow(hwnd(), SW_MINIMIZE);
}

void Win32MainWindow::restoreDefaults()
{
    m_store.restoreDefaults();
}

void Win32MainWindow::startBlinkThread()
{
    if (hooks.startBlinkThread)
        hooks.startBlinkThread();
    else
        m_flags.blinkRunning = false; // nothing started: let a later page change try again
}

void Win32MainWindow::startIndicatorThread()
{
    if (hooks.startIndicatorThread)
        hooks.startIndicatorThread();
    else
        m_flags.indicatorRunning = false;
}

} // namespace virevur
