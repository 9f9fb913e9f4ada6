#include "app/win32/DemoScreenshots.h"

#include "app/win32/Win32Program.h"

#include <objbase.h>
#include <wincodec.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace virevur
{

namespace
{

// Releases a COM interface at the end of a scope.
template <typename T> struct ComRelease {
    T* p = nullptr;
    ~ComRelease()
    {
        if (p)
            p->Release();
    }
};

// Handles the window thread's messages for a while: paints and pop-ups reach the screen.
void settle(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// The visible top-level windows of this process other than `except`, together.
RECT processWindowsArea(HWND except)
{
    struct Search {
        HWND except;
        RECT area;
        bool any;
    } search{except, {0, 0, 0, 0}, false};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            if (process != GetCurrentProcessId() || hwnd == s->except || !IsWindowVisible(hwnd))
                return TRUE;
            RECT r;
            GetWindowRect(hwnd, &r);
            if (s->any)
                UnionRect(&s->area, &s->area, &r);
            else
                s->area = r;
            s->any = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.area;
}

} // namespace

bool saveScreenArea(const RECT& area, const std::filesystem::path& file)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The screen's pixels as 32-bit BGRX rows, top row first.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memory && bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
        GdiFlush();
        SelectObject(memory, old);
    }
    ReleaseDC(nullptr, screen);
    if (memory)
        DeleteDC(memory);
    if (!copied) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    const UINT stride = static_cast<UINT>(width) * 4;
    std::vector<BYTE> pixels(static_cast<const BYTE*>(bits),
                             static_cast<const BYTE*>(bits) + stride * static_cast<UINT>(height));
    DeleteObject(bitmap);

    ComRelease<IWICImagingFactory> factory;
    ComRelease<IWICStream> stream;
    ComRelease<IWICBitmapEncoder> encoder;
    ComRelease<IWICBitmapFrameEncode> frame;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory.p))) ||
        FAILED(factory.p->CreateStream(&stream.p)) ||
        FAILED(stream.p->InitializeFromFilename(file.wstring().c_str(), GENERIC_WRITE)) ||
        FAILED(factory.p->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p)) ||
        FAILED(encoder.p->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
        FAILED(encoder.p->CreateNewFrame(&frame.p, nullptr)) ||
        FAILED(frame.p->Initialize(nullptr)) ||
        FAILED(frame.p->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    if (FAILED(frame.p->SetPixelFormat(&format)))
        return false;
    // The encoder may ask for another layout; only the screen's own is given here.
    if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGR)) {
        format = GUID_WICPixelFormat24bppBGR;
        if (FAILED(frame.p->SetPixelFormat(&format)) ||
            !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
            return false;
        // Three bytes a pixel, rows padded to four bytes.
        const UINT packedStride = (static_cast<UINT>(width) * 3 + 3) & ~3u;
        std::vector<BYTE> packed(packedStride * static_cast<UINT>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    packed[static_cast<std::size_t>(y) * packedStride +
                           static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] =
                        pixels[static_cast<std::size_t>(y) * stride +
                               static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)];
        return SUCCEEDED(frame.p->WritePixels(static_cast<UINT>(height), packedStride,
                                              static_cast<UINT>(packed.size()), packed.data())) &&
               SUCCEEDED(frame.p->Commit()) && SUCCEEDED(encoder.p->Commit());
    }
    return SUCCEEDED(frame.p->WritePixels(static_cast<UINT>(height), stride,
                                          static_cast<UINT>(pixels.size()), pixels.data())) &&
           SUCCEEDED(frame.p->Commit()) && SUCCEEDED(encoder.p->Commit());
}

bool saveDemoScreenshots(Win32Program& program, const std::filesystem::path& folder, HWND leftOut)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    using namespace std::chrono_literals;
    Win32MainWindow& window = program.window();
    HWND main = window.hwnd();
    if (!main)
        return false;
    SetForegroundWindow(main);
    settle(1000ms);
    RECT frame;
    GetWindowRect(main, &frame);
    bool saved = saveScreenArea(frame, folder / "windows-main.png");

    // The K4 label's picker, as a click on the label opens it.
    const SkinEntry& label = program.layout().mainEntries[20];
    const int x = label.x + label.width / 2;
    const int y = label.y + label.height / 2;
    PointerController& pointer = window.pointer();
    pointer.pointerMoved(x, y);
    pointer.leftButtonPressed(x, y);
    pointer.leftButtonReleased();
    settle(800ms);
    // The window with the lists below it; the control window of the demo stays out.
    const RECT withPicker = processWindowsArea(leftOut);
    saved = saveScreenArea(withPicker, folder / "windows-picker.png") && saved;
    window.pickers().close();
    settle(300ms);

    pointer.goToAdvancedPage();
    settle(800ms);
    saved = saveScreenArea(frame, folder / "windows-advanced.png") && saved;
    pointer.goToMainPage();
    settle(200ms);
    return saved;
}

} // namespace virevur
