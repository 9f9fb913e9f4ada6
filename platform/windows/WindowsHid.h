#pragma once

#include "platform/Hid.h"

#include <cstdint>
#include <deque>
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

    // A registration for HID interface arrivals and removals; destroying it unregisters and
    // waits for a call in progress, so that none comes after.
    class InterfaceWatch
    {
    public:
        virtual ~InterfaceWatch() = default;
    };
    // Called with true for an arrival, false for a removal, and the interface's symbolic link
    // (the same path the enumeration gives). Runs on a thread of the system's, one call at a
    // time.
    using InterfaceChange = std::function<void(bool arrived, const std::wstring& path)>;
    // CM_Register_Notification for the HID interface class. Null when the system has no such
    // service (Windows before 8, Wine): removals are then learnt from failed reads only.
    virtual std::unique_ptr<InterfaceWatch> watchInterfaces(InterfaceChange onChange) = 0;
};

// Vendor and product of a USB HID interface path ("...VID_18F8&PID_0F99..."), in any case;
// nothing when the path names none.
struct UsbIds {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    friend bool operator==(const UsbIds&, const UsbIds&) = default;
};
std::optional<UsbIds> usbIdsOfPath(const std::wstring& path);

// The real calls (SetupAPI, hid.dll, kernel32).
std::unique_ptr<HidSystem> makeWindowsHidSystem();

// HID through the device-setup and HID services of Windows. Each top-level collection is an
// interface with a path of its own (UTF-8 here); the mouse's two vendor collections are found
// by vendor 0x18F8 and product 0x0F99 and their usage pages, as on any system. A read that finds
// the device removed fails, as the device link expects of a removal.
//
// Hot-plug: the system reports interface arrivals and removals on a thread of its own; those of
// our mouse (by the vendor and product in the path) are queued, and the waker is told. The
// window thread then calls dispatchPendingEvents(), so the handler runs there, in the order the
// system reported the events, as on Linux. There is no descriptor to watch on Windows (eventFd()
// stays -1): the waker posts the dispatch to the window thread instead.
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
    // Stores the handler; events reach it from dispatchPendingEvents().
    void setEventHandler(std::function<void(const HidEvent&)> handler) override;
    // Hands every queued event to the handler, in order. The thread the waker posts to.
    void dispatchPendingEvents() override;
    // Called on the system's thread each time an event is queued; it must only post a call of
    // dispatchPendingEvents() to the window thread (it must not call it there and then).
    void setEventWaker(std::function<void()> waker);

    // Closes the system handle of one of ours; reads waiting on it fail.
    void close(HidHandle handle);

private:
    HidHandle open(const std::string& path, HidSystem::Access access);
    void interfaceChanged(bool arrived, const std::wstring& path);
    std::optional<HidSystem::Handle> systemHandle(HidHandle handle) const;

    std::unique_ptr<HidSystem> m_system;
    mutable std::mutex m_mutex;
    std::map<HidHandle, HidSystem::Handle> m_handles;
    HidHandle m_next = 1;
    std::function<void(const HidEvent&)> m_handler;
    std::function<void()> m_waker;
    std::deque<HidEvent> m_events;
    // Last: released first, so that no system call reaches a half-destroyed backend.
    std::unique_ptr<HidSystem::InterfaceWatch> m_watch;
};

} // namespace virevur
