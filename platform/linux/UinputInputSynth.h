#pragma once

#include "platform/Clock.h"
#include "platform/InputSynth.h"

#include <linux/input.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace virevur
{

// Where the uinput adapter's events go: the kernel's virtual input device
// (LibevdevUinputDevice), or a recorder in tests.
class UinputDevice
{
public:
    virtual ~UinputDevice() = default;
    // One event. Failures are ignored, as every synthetic-input failure is.
    virtual void write(std::uint16_t type, std::uint16_t code, std::int32_t value) = 0;
    // The next event the system sent to the device (the keyboard LEDs the desktop sets), without
    // waiting; nullopt when there is none.
    virtual std::optional<input_event> readFeedback() = 0;
};

// Synthetic input through one virtual input device of the kernel (uinput), which reaches every
// application of the session, Wayland ones included, as a keyboard and mouse would. A virtual
// key becomes its evdev key code (VirtualKeyTable), by position as its scan code gives it; the
// three mouse buttons become BTN_LEFT, BTN_RIGHT and BTN_MIDDLE. Every event is followed by a
// SYN_REPORT, so each arrives on its own, in order, at the moment it is asked for; the driver's
// and the player's pauses are the only timing. Scan codes and the extended-key flag are not
// needed. Keys without a code are skipped.
//
// Keypad digits and the decimal sign type their text whatever the NumLock state and leave it as
// it was: when NumLock is off, their press is wrapped in two NumLock taps. The adapter knows the
// state from the NumLock LED that the desktop sets on the device (echoes of its own taps aside);
// until the desktop has said otherwise, it takes NumLock as off.
//
// Thread-safe: calls are serialised on one mutex.
class UinputInputSynth final : public InputSynth
{
public:
    static constexpr const char* kDeviceName = "Virevur virtual input";
    // Echoes of the adapter's own NumLock taps are expected for this long.
    static constexpr std::chrono::milliseconds kEchoWindow{500};

    // Every key and button code the device must declare.
    static std::vector<std::uint16_t> deviceKeyCodes();

    // clock (nullptr: the steady clock) times the echo window only.
    explicit UinputInputSynth(std::unique_ptr<UinputDevice> device, Clock* clock = nullptr);
    ~UinputInputSynth() override;

    void key(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
    void mouseButton(std::uint32_t flags) override;
    std::uint8_t scanCodeFor(std::uint8_t virtualKey) const override;
    // Removes the device; later calls do nothing.
    void close() override;

private:
    void emit(std::uint16_t type, std::uint16_t code, std::int32_t value);
    void tapNumLock();
    void readNumLock();

    std::mutex m_mutex;
    std::unique_ptr<UinputDevice> m_device;
    SteadyClock m_steadyClock;
    Clock& m_clock;
    bool m_numLock = false;
    // LED values the adapter's own taps will echo, oldest first, and until when.
    std::vector<bool> m_echoes;
    Clock::TimePoint m_echoDeadline{};
};

} // namespace virevur
