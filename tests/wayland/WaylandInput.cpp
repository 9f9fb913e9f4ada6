// A pointer and a keyboard for a Wayland compositor that has no input devices (a headless one
// under test): a client of the virtual pointer and virtual keyboard protocols. Commands, one a
// line on standard input, each answered with "ok" once the compositor has taken it:
//   move X Y       the pointer to (X, Y) of the output (absolute, within WIDTH × HEIGHT)
//   press, release the left button (press right, release right: the right button)
//   key CODE       a press and release of the key with that evdev code
//   layout NAME    the keyboard's layout from then on (an XKB layout: us, the first, fr, de)
// Usage: virevur-wl-input WIDTH HEIGHT (WAYLAND_DISPLAY and XDG_RUNTIME_DIR as for any client).
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t)
{
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat)
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void removed(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, removed};

// The compositor compiles the keymap with its own keyboard data: a US layout.
// A keymap of the evdev keycodes with the symbols of an XKB layout.
std::string keymap(const std::string& layout)
{
    return "xkb_keymap {\n"
           "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
           "  xkb_types { include \"complete\" };\n"
           "  xkb_compat { include \"complete\" };\n"
           "  xkb_symbols { include \"pc+" +
           layout +
           "+inet(evdev)\" };\n"
           "};\n";
}

bool sendKeymap(zwp_virtual_keyboard_v1* keyboard, const std::string& layout)
{
    const int fd = memfd_create("virevur-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = keymap(layout);
    const std::size_t size = text.size() + 1; // with the terminating zero, as the protocol wants
    const bool written = write(fd, text.c_str(), size) == static_cast<ssize_t>(size);
    if (written)
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
    close(fd);
    return written;
}

std::uint32_t now()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: virevur-wl-input WIDTH HEIGHT\n";
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.pointers || !globals.keyboards) {
        std::cerr << "the compositor offers no virtual pointer or keyboard\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    if (!sendKeymap(keyboard, "us")) {
        std::cerr << "no keymap\n";
        return 1;
    }
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            std::uint32_t x = 0, y = 0;
            words >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "press" || command == "release") {
            std::string which;
            words >> which;
            zwlr_virtual_pointer_v1_button(pointer, now(), which == "right" ? BTN_RIGHT : BTN_LEFT,
                                           command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "key") {
            std::uint32_t code = 0;
            words >> code;
            zwp_virtual_keyboard_v1_key(keyboard, now(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
            zwp_virtual_keyboard_v1_key(keyboard, now(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (command == "layout") {
            std::string layout;
            words >> layout;
            // Only names of letters: the name goes into the keymap's text.
            if (layout.empty() ||
                layout.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos ||
                !sendKeymap(keyboard, layout)) {
                std::cout << "bad layout" << std::endl;
                continue;
            }
        } else {
            std::cout << "unknown command" << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "the compositor went away\n";
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
