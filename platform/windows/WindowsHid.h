#pragma once

#include "platform/Hid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace virevur
{

// The Windows calls the HID adapter makes, behind one seam so that a stand-in can play the
// system in the tests: the device-setup enumeration of HID interfaces and the HidD_/HidP_ calls
// on an opened interface. Handles are the system's (HANDLE), carried as integers. Any thread.
class HidSystem
{
public:
    using Handle = std::intptr_t;
    static constexpr Handle kNoHandle = -1; // INVALID_HANDLE_VALUE

    enum class Access { Query, Read, Write };
    struct Attributes {
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
    };
    struct Caps {
        std::uint16_t usagePage = 0;
        std::uint16_t usage = 0;
        std::uint16_t inputReportLength = 0;
        std::uint16_t featureReportLength = 0;
    };
    enum class ReadResult { Report, Failed, Removed };

    virtual ~HidSystem() = default;
    // Device paths of the present HID interfaces (SetupDiGetClassDevsW with HidD_GetHidGuid,
    // SetupDiEnumDeviceInterfaces, SetupDiGetDeviceInterfaceDetailW), each a collection of its
    // own on Windows.
    virtual std::vector<std::wstring> interfacePaths() = 0;
    // CreateFileW, shared for reading and writing, overlapped for reads.
    virtual Handle open(const std::wstring& path, Access access) = 0;
    virtual void close(Handle handle) = 0;
    virtual std::optional<Attributes> attributes(Handle handle) = 0; // HidD_GetAttributes
    virtual std::optional<Caps> caps(Handle handle) = 0;             // HidP_GetCaps
    virtual bool setFeature(Handle handle, std::span<const std::uint8_t> report) = 0;
    // One input report (ReadFile, overlapped, waited for); its length in `length`. Removed when
    // the device is gone (ERROR_DEVICE_NOT_CONNECTED), Failed for any other error.
    virtual ReadResult read(Handle handle, std::span<std::uint8_t> buffer, std::size_t& length) = 0;
};

// The real calls (SetupAPI, hid.dll, kernel32).
std::unique_ptr<HidSystem> makeWindowsHidSystem();

// HID through the device-setup and HID services of Windows. Each top-level collection is an
// interface with a path of its own (UTF-8 here); the mouse's two vendor collections are found
// by vendor 0x18F8 and product 0x0F99 and their usage pages, as on any system. A read that finds
// the device removed fails, as the device link expects of a removal.
//
// Arrival and removal events are not watched yet: setEventHandler keeps the handler, which is
// never called (the program then learns of a removal from the failed read).
class WindowsHidBackend final : public HidBackend
{
public:
    explicit WindowsHidBackend(std::unique_ptr<HidSystem> system = makeWindowsHidSystem());
    ~WindowsHidBackend() override;

    std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override;
    HidHandle openReadOnly(const std::string& path) override;
    HidHandle openWriteOnly(const std::string& path) override;
    bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override;
    std::optional<std::size_t> readInputReport(HidHandle handle,
                                               std::span<std::uint8_t> buffer) override;
    void setEventHandler(std::function<void(const HidEvent&)> handler) override;

    // Closes the system handle of one of ours; reads waiting on it fail.
    void close(HidHandle handle);

private:
    HidHandle open(const std::string& path, HidSystem::Access access);
    std::optional<HidSystem::Handle> systemHandle(HidHandle handle) const;

    std::unique_ptr<HidSystem> m_system;
    mutable std::mutex m_mutex;
    std::map<HidHandle, HidSystem::Handle> m_handles;
    HidHandle m_next = 1;
    std::function<void(const HidEvent&)> m_handler;
};

} // namespace virevur
