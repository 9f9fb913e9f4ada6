#include "platform/linux/LibevdevUinputDevice.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace virevur
{

std::unique_ptr<LibevdevUinputDevice>
LibevdevUinputDevice::create(const std::filesystem::path& node, const char* name,
                             std::span<const std::uint16_t> keyCodes, std::string& error)
{
    // Non-blocking, so that reading the LED changes the desktop sends back never waits.
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = node.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    libevdev* description = libevdev_new();
    libevdev_set_name(description, name);
    libevdev_set_id_bustype(description, BUS_VIRTUAL);
    libevdev_enable_event_type(description, EV_KEY);
    for (std::uint16_t code : keyCodes)
        libevdev_enable_event_code(description, EV_KEY, code, nullptr);
    libevdev_enable_event_type(description, EV_REL);
    libevdev_enable_event_code(description, EV_REL, REL_X, nullptr);
    libevdev_enable_event_code(description, EV_REL, REL_Y, nullptr);
    libevdev_enable_event_type(description, EV_LED);
    libevdev_enable_event_code(description, EV_LED, LED_NUML, nullptr);
    libevdev_uinput* device = nullptr;
    const int result = libevdev_uinput_create_from_device(description, fd, &device);
    libevdev_free(description);
    if (result != 0) {
        error = node.string() + ": cannot create the device: " + std::strerror(-result);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<LibevdevUinputDevice>(new LibevdevUinputDevice(fd, device));
}

LibevdevUinputDevice::~LibevdevUinputDevice()
{
    libevdev_uinput_destroy(m_device);
    ::close(m_fd);
}

void LibevdevUinputDevice::write(std::uint16_t type, std::uint16_t code, std::int32_t value)
{
    libevdev_uinput_write_event(m_device, type, code, value);
}

std::optional<input_event> LibevdevUinputDevice::readFeedback()
{
    input_event event{};
    if (::read(m_fd, &event, sizeof event) != static_cast<ssize_t>(sizeof event))
        return std::nullopt;
    return event;
}

} // namespace virevur
