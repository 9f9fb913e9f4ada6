#include "platform/linux/UinputInputSynth.h"

#include "platform/ScanCodes.h"
#include "platform/linux/VirtualKeyTable.h"

#include <algorithm>

namespace virevur
{

std::vector<std::uint16_t> UinputInputSynth::deviceKeyCodes()
{
    std::vector<std::uint16_t> codes = playableEvdevCodes();
    codes.insert(codes.end(), {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE});
    std::sort(codes.begin(), codes.end());
    return codes;
}

UinputInputSynth::UinputInputSynth(std::unique_ptr<UinputDevice> device, Clock* clock)
    : m_device(std::move(device)), m_clock(clock ? *clock : m_steadyClock)
{
}

UinputInputSynth::~UinputInputSynth()
{
    close();
}

void UinputInputSynth::close()
{
    std::lock_guard lock(m_mutex);
    m_device.reset();
}

void UinputInputSynth::emit(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    m_device->write(type, code, value);
    m_device->write(EV_SYN, SYN_REPORT, 0);
}

void UinputInputSynth::tapNumLock()
{
    emit(EV_KEY, KEY_NUMLOCK, 1);
    emit(EV_KEY, KEY_NUMLOCK, 0);
}

// The desktop keeps the device's NumLock LED in step with the lock (the seat's, or the device's
// own where each keyboard has its state), and the kernel hands those LED changes back here. The
// adapter's own taps come back too, a moment later; they are recognised by their values while
// they are due, so that a half-arrived echo is not taken for the state.
void UinputInputSynth::readNumLock()
{
    while (const std::optional<input_event> event = m_device->readFeedback()) {
        if (event->type != EV_LED || event->code != LED_NUML)
            continue;
        const bool on = event->value != 0;
        if (!m_echoes.empty() && m_clock.now() <= m_echoDeadline && m_echoes.front() == on) {
            m_echoes.erase(m_echoes.begin());
            continue;
        }
        m_echoes.clear();
        m_numLock = on;
    }
}

void UinputInputSynth::key(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags)
{
    const std::uint16_t code = evdevCodeForVirtualKey(virtualKey);
    if (code == 0)
        return;
    const bool press = (flags & kKeyUp) == 0;
    std::lock_guard lock(m_mutex);
    if (!m_device)
        return;
    if (!press || !isNumLockDependentKey(virtualKey)) {
        emit(EV_KEY, code, press ? 1 : 0);
        return;
    }
    readNumLock();
    if (m_numLock) {
        emit(EV_KEY, code, 1);
        return;
    }
    tapNumLock();
    emit(EV_KEY, code, 1);
    tapNumLock();
    m_echoes = {true, false};
    m_echoDeadline = m_clock.now() + kEchoWindow;
}

void UinputInputSynth::mouseButton(std::uint32_t flags)
{
    const std::optional<ButtonChange> change = decodeMouseButton(flags);
    if (!change)
        return;
    constexpr std::uint16_t buttons[] = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE};
    std::lock_guard lock(m_mutex);
    if (m_device)
        emit(EV_KEY, buttons[static_cast<int>(change->button)], change->press ? 1 : 0);
}

std::uint8_t UinputInputSynth::scanCodeFor(std::uint8_t virtualKey) const
{
    return pcScanCode(virtualKey);
}

} // namespace virevur
