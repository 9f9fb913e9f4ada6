#pragma once

#include "platform/linux/UinputInputSynth.h"

#include <filesystem>
#include <span>
#include <string>

struct libevdev_uinput;

namespace virevur
{

// The kernel's virtual input device, created through libevdev's uinput API: one keyboard and
// mouse named after the program that declares the given key and button codes, the NumLock LED
// (so that the desktop tells it the lock's state) and relative X/Y axes that it never moves
// (without them the desktop's input stack does not take it for a pointer and drops its
// buttons). The kernel removes the device when it is destroyed or when the process ends.
class LibevdevUinputDevice final : public UinputDevice
{
public:
    // Opens the uinput node (normally /dev/uinput) and creates the device. nullptr on failure,
    // with the reason in error.
    static std::unique_ptr<LibevdevUinputDevice> create(const std::filesystem::path& node,
                                                        const char* name,
                                                        std::span<const std::uint16_t> keyCodes,
                                                        std::string& error);
    ~LibevdevUinputDevice() override;
    LibevdevUinputDevice(const LibevdevUinputDevice&) = delete;
    LibevdevUinputDevice& operator=(const LibevdevUinputDevice&) = delete;

    void write(std::uint16_t type, std::uint16_t code, std::int32_t value) override;
    std::optional<input_event> readFeedback() override;

private:
    LibevdevUinputDevice(int fd, libevdev_uinput* device) : m_fd(fd), m_device(device) {}

    int m_fd;
    libevdev_uinput* m_device;
};

} // namespace virevur
