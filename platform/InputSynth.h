#pragma once

#include <cstdint>
#include <optional>

namespace virevur
{

// Synthetic keyboard and mouse-button input, in the terms the driver's sequences and the stored
// macros are written in: Windows virtual-key codes with a PC set-1 scan code and two flags, and
// the mouse-button flag words of the classic mouse_event call.
//
// Adapters: platform/linux/X11InputSynth (XTest), platform/linux/UinputInputSynth (a virtual
// input device, reaches Wayland applications too), platform/NullInputSynth (nothing reachable),
// platform/fake/RecordingInputSynth (tests). Every member may be called from any thread.
class InputSynth
{
public:
    // Flags of key().
    static constexpr std::uint32_t kExtendedKey = 0x0001;
    static constexpr std::uint32_t kKeyUp = 0x0002;

    // Flags of mouseButton(); exactly one per call.
    static constexpr std::uint32_t kLeftDown = 0x0002;
    static constexpr std::uint32_t kLeftUp = 0x0004;
    static constexpr std::uint32_t kRightDown = 0x0008;
    static constexpr std::uint32_t kRightUp = 0x0010;
    static constexpr std::uint32_t kMiddleDown = 0x0020;
    static constexpr std::uint32_t kMiddleUp = 0x0040;

    // What a mouseButton() flag word asks for, for the adapters.
    enum class MouseButton { left, right, middle };
    struct ButtonChange {
        MouseButton button;
        bool press;
    };
    // nullopt for anything but exactly one known flag.
    static constexpr std::optional<ButtonChange> decodeMouseButton(std::uint32_t flags)
    {
        switch (flags) {
        case kLeftDown:
            return ButtonChange{MouseButton::left, true};
        case kLeftUp:
            return ButtonChange{MouseButton::left, false};
        case kRightDown:
            return ButtonChange{MouseButton::right, true};
        case kRightUp:
            return ButtonChange{MouseButton::right, false};
        case kMiddleDown:
            return ButtonChange{MouseButton::middle, true};
        case kMiddleUp:
            return ButtonChange{MouseButton::middle, false};
        default:
            return std::nullopt;
        }
    }

    virtual ~InputSynth() = default;

    // One key event: press, or release when flags carry kKeyUp. A key the adapter cannot render
    // is skipped silently; failures are not reported.
    virtual void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) = 0;

    // One mouse-button event without movement or wheel data. Unknown flags are skipped.
    virtual void mouseButton(std::uint32_t flags) = 0;

    // The set-1 scan code of a virtual key on a standard PC keyboard (0 when it has none).
    virtual std::uint8_t scanCodeFor(std::uint8_t virtualKey) const = 0;

    // Ends the adapter's use of the system at the end of the process: undoes what it changed
    // there and removes what it created. Other threads may still call the members above, which
    // then do nothing. Safe to call more than once.
    virtual void close() {}
};

} // namespace virevur
