#include "platform/linux/X11InputSynth.h"

#include "platform/ScanCodes.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace virevur
{

namespace
{

// Virtual-key code -> X keysym for every key a macro or a shortcut can name.
constexpr std::array<unsigned long, 256> kKeysyms = [] {
    std::array<unsigned long, 256> t{};
    t[0x08] = XK_BackSpace;
    t[0x09] = XK_Tab;
    t[0x0C] = XK_Clear;
    t[0x0D] = XK_Return;
    t[0x10] = XK_Shift_L;
    t[0x11] = XK_Control_L;
    t[0x12] = XK_Alt_L;
    t[0x13] = XK_Pause;
    t[0x14] = XK_Caps_Lock;
    t[0x1B] = XK_Escape;
    t[0x20] = XK_space;
    t[0x21] = XK_Prior;
    t[0x22] = XK_Next;
    t[0x23] = XK_End;
    t[0x24] = XK_Home;
    t[0x25] = XK_Left;
    t[0x26] = XK_Up;
    t[0x27] = XK_Right;
    t[0x28] = XK_Down;
    t[0x29] = XK_Select;
    t[0x2A] = XK_Print; // VK_PRINT: the old print key; X knows one print key only
    t[0x2B] = XK_Execute;
    t[0x2C] = XK_Print;
    t[0x2D] = XK_Insert;
    t[0x2E] = XK_Delete;
    t[0x2F] = XK_Help;
    for (int d = 0; d <= 9; ++d)
        t[0x30 + d] = XK_0 + d;
    for (int i = 0; i < 26; ++i)
        t[0x41 + i] = XK_a + i;
    t[0x5B] = XK_Super_L;
    t[0x5C] = XK_Super_R;
    t[0x5D] = XK_Menu;
    t[0x5F] = XF86XK_Sleep;
    for (int i = 0; i <= 9; ++i)
        t[0x60 + i] = XK_KP_0 + i;
    t[0x6A] = XK_KP_Multiply;
    t[0x6B] = XK_KP_Add;
    t[0x6C] = XK_KP_Separator;
    t[0x6D] = XK_KP_Subtract;
    t[0x6E] = XK_KP_Decimal;
    t[0x6F] = XK_KP_Divide;
    for (int i = 0; i < 24; ++i)
        t[0x70 + i] = XK_F1 + i;
    t[0x90] = XK_Num_Lock;
    t[0x91] = XK_Scroll_Lock;
    t[0xA0] = XK_Shift_L;
    t[0xA1] = XK_Shift_R;
    t[0xA2] = XK_Control_L;
    t[0xA3] = XK_Control_R;
    t[0xA4] = XK_Alt_L;
    t[0xA5] = XK_Alt_R;
    t[0xAD] = XF86XK_AudioMute;
    t[0xAE] = XF86XK_AudioLowerVolume;
    t[0xAF] = XF86XK_AudioRaiseVolume;
    t[0xB0] = XF86XK_AudioNext;
    t[0xB1] = XF86XK_AudioPrev;
    t[0xB2] = XF86XK_AudioStop;
    t[0xB3] = XF86XK_AudioPlay;
    t[0xBA] = XK_semicolon;
    t[0xBB] = XK_equal;
    t[0xBC] = XK_comma;
    t[0xBD] = XK_minus;
    t[0xBE] = XK_period;
    t[0xBF] = XK_slash;
    t[0xC0] = XK_grave;
    t[0xDB] = XK_bracketleft;
    t[0xDC] = XK_backslash;
    t[0xDD] = XK_bracketright;
    t[0xDE] = XK_apostrophe;
    t[0xE2] = XK_less;
    return t;
}();

} // namespace

X11InputSynth::X11InputSynth(const char* displayName)
{
    // The connection is private to this object and every use is under m_mutex, so Xlib needs no
    // global thread initialisation of its own here.
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
}

X11InputSynth::~X11InputSynth()
{
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long X11InputSynth::keysymFor(std::uint8_t virtualKey)
{
    return kKeysyms[virtualKey];
}

void X11InputSynth::key(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags)
{
    const unsigned long keysym = keysymFor(virtualKey);
    if (keysym == 0 || !m_display)
        return;
    std::lock_guard lock(m_mutex);
    const KeyCode keycode = XKeysymToKeycode(m_display, keysym);
    if (keycode == 0)
        return;
    XTestFakeKeyEvent(m_display, keycode, (flags & kKeyUp) ? False : True, CurrentTime);
    XFlush(m_display);
}

void X11InputSynth::mouseButton(std::uint32_t flags)
{
    unsigned int button = 0;
    bool press = false;
    switch (flags) {
    case kLeftDown:
        button = 1, press = true;
        break;
    case kLeftUp:
        button = 1;
        break;
    case kRightDown:
        button = 3, press = true;
        break;
    case kRightUp:
        button = 3;
        break;
    case kMiddleDown:
        button = 2, press = true;
        break;
    case kMiddleUp:
        button = 2;
        break;
    default:
        return;
    }
    if (!m_display)
        return;
    std::lock_guard lock(m_mutex);
    XTestFakeButtonEvent(m_display, button, press ? True : False, CurrentTime);
    XFlush(m_display);
}

std::uint8_t X11InputSynth::scanCodeFor(std::uint8_t virtualKey) const
{
    return pcScanCode(virtualKey);
}

} // namespace virevur
