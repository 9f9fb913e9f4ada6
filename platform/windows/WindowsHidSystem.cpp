#include "platform/windows/WindowsHid.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

#include <setupapi.h>
#include <winternl.h> // NTSTATUS, which hidpi.h uses

// mingw's HID headers declare the functions of hid.dll without C linkage.
extern "C" {
#include <hidusage.h>

#include <hidpi.h>
#include <hidsdi.h>
}

namespace virevur
{

namespace
{

HANDLE toHandle(HidSystem::Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The configuration manager's notifications (Windows 8 and later). mingw's cfgmgr32.h does not
// declare them and Wine's cfgmgr32.dll does not export them, so they are looked up at run time
// with these declarations of the documented layout.
namespace cm
{
using Notification = void*; // HCMNOTIFICATION
enum FilterType : int { DeviceInterfaceFilter = 0 };
enum Action : int { InterfaceArrival = 0, InterfaceRemoval = 1 };
struct Filter {
    DWORD cbSize;
    DWORD Flags;
    FilterType FilterType;
    DWORD Reserved;
    union {
        struct {
            GUID ClassGuid;
        } DeviceInterface;
        struct {
            HANDLE hTarget;
        } DeviceHandle;
        struct {
            WCHAR InstanceId[200]; // MAX_DEVICE_ID_LEN
        } DeviceInstance;
    } u;
};
struct EventData {
    FilterType FilterType;
    DWORD Reserved;
    union {
        struct {
            GUID ClassGuid;
            WCHAR SymbolicLink[1];
        } DeviceInterface;
    } u;
};
using Callback = DWORD(CALLBACK*)(Notification, void* context, Action, EventData*, DWORD size);
using Register = DWORD(WINAPI*)(Filter*, void* context, Callback, Notification*);
using Unregister = DWORD(WINAPI*)(Notification);
constexpr DWORD kSuccess = 0; // CR_SUCCESS
} // namespace cm

class CmInterfaceWatch final : public HidSystem::InterfaceWatch
{
public:
    static std::unique_ptr<CmInterfaceWatch> start(HidSystem::InterfaceChange onChange)
    {
        const HMODULE library = LoadLibraryW(L"cfgmgr32.dll");
        if (!library)
            return nullptr;
        const auto registerNotification = reinterpret_cast<cm::Register>(
            reinterpret_cast<void*>(GetProcAddress(library, "CM_Register_Notification")));
        const auto unregister = reinterpret_cast<cm::Unregister>(
            reinterpret_cast<void*>(GetProcAddress(library, "CM_Unregister_Notification")));
        if (!registerNotification || !unregister) {
            FreeLibrary(library);
            return nullptr;
        }
        std::unique_ptr<CmInterfaceWatch> watch(
            new CmInterfaceWatch(library, unregister, std::move(onChange)));
        cm::Filter filter{};
        filter.cbSize = sizeof filter;
        filter.FilterType = cm::DeviceInterfaceFilter;
        HidD_GetHidGuid(&filter.u.DeviceInterface.ClassGuid); // GUID_DEVINTERFACE_HID
        if (registerNotification(&filter, watch.get(), &CmInterfaceWatch::called,
                                 &watch->m_notification) != cm::kSuccess)
            return nullptr;
        return watch;
    }

    ~CmInterfaceWatch() override
    {
        // Waits for a callback in progress; none follows.
        if (m_notification)
            m_unregister(m_notification);
        FreeLibrary(m_library);
    }
    CmInterfaceWatch(const CmInterfaceWatch&) = delete;
    CmInterfaceWatch& operator=(const CmInterfaceWatch&) = delete;

private:
    CmInterfaceWatch(HMODULE library, cm::Unregister unregister,
                     HidSystem::InterfaceChange onChange)
        : m_library(library), m_unregister(unregister), m_onChange(std::move(onChange))
    {
    }

    static DWORD CALLBACK called(cm::Notification, void* context, cm::Action action,
                                 cm::EventData* data, DWORD size)
    {
        if (action != cm::InterfaceArrival && action != cm::InterfaceRemoval)
            return ERROR_SUCCESS;
        constexpr DWORD kLinkOffset = offsetof(cm::EventData, u.DeviceInterface.SymbolicLink);
        if (!data || size <= kLinkOffset)
            return ERROR_SUCCESS;
        // The link ends at its terminator or at the end of what the system handed over.
        const WCHAR* link = data->u.DeviceInterface.SymbolicLink;
        const std::size_t room = (size - kLinkOffset) / sizeof(WCHAR);
        const std::wstring path(link, std::find(link, link + room, L'\0'));
        static_cast<CmInterfaceWatch*>(context)->m_onChange(action == cm::InterfaceArrival, path);
        return ERROR_SUCCESS;
    }

    HMODULE m_library;
    cm::Unregister m_unregister;
    HidSystem::InterfaceChange m_onChange;
    cm::Notification m_notification = nullptr;
};

class Win32HidSystem final : public HidSystem
{
public:
    std::unique_ptr<InterfaceWatch> watchInterfaces(InterfaceChange onChange) override
    {
        return CmInterfaceWatch::start(std::move(onChange));
    }

    std::vector<std::wstring> interfacePaths() override
    {
        std::vector<std::wstring> paths;
        GUID hidGuid;
        HidD_GetHidGuid(&hidGuid);
        const HDEVINFO devices =
            SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (devices == INVALID_HANDLE_VALUE)
            return paths;
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        for (DWORD index = 0; SetupDiEnumDeviceInterfaces(devices, nullptr, &hidGuid, index, &data);
             ++index) {
            DWORD size = 0;
            SetupDiGetDeviceInterfaceDetailW(devices, &data, nullptr, 0, &size, nullptr);
            if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W))
                continue;
            std::vector<std::byte> storage(size);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            if (SetupDiGetDeviceInterfaceDetailW(devices, &data, detail, size, nullptr, nullptr))
                paths.emplace_back(detail->DevicePath);
        }
        SetupDiDestroyDeviceInfoList(devices);
        return paths;
    }

    Handle open(const std::wstring& path, Access access) override
    {
        const DWORD rights = access == Access::Read    ? GENERIC_READ
                             : access == Access::Write ? GENERIC_WRITE
                                                       : 0;
        const HANDLE handle = CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        return handle == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<Handle>(handle);
    }

    void close(Handle handle) override { CloseHandle(toHandle(handle)); }

    std::optional<Attributes> attributes(Handle handle) override
    {
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (!HidD_GetAttributes(toHandle(handle), &attributes))
            return std::nullopt;
        return Attributes{attributes.VendorID, attributes.ProductID};
    }

    std::optional<Caps> caps(Handle handle) override
    {
        PHIDP_PREPARSED_DATA preparsed = nullptr;
        if (!HidD_GetPreparsedData(toHandle(handle), &preparsed))
            return std::nullopt;
        HIDP_CAPS caps{};
        const bool ok = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
        HidD_FreePreparsedData(preparsed);
        if (!ok)
            return std::nullopt;
        return Caps{caps.UsagePage, caps.Usage, caps.InputReportByteLength,
                    caps.FeatureReportByteLength};
    }

    bool setFeature(Handle handle, std::span<const std::uint8_t> report) override
    {
        // HidD_SetFeature takes a writable buffer it does not change.
        std::vector<std::uint8_t> copy(report.begin(), report.end());
        return HidD_SetFeature(toHandle(handle), copy.data(), static_cast<ULONG>(copy.size()));
    }

    ReadResult read(Handle handle, std::span<std::uint8_t> buffer, std::size_t& length) override
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!overlapped.hEvent)
            return ReadResult::Failed;
        DWORD got = 0;
        BOOL done = ReadFile(toHandle(handle), buffer.data(), static_cast<DWORD>(buffer.size()),
                             &got, &overlapped);
        if (!done && GetLastError() == ERROR_IO_PENDING)
            done = GetOverlappedResult(toHandle(handle), &overlapped, &got, TRUE);
        const DWORD error = done ? ERROR_SUCCESS : GetLastError();
        CloseHandle(overlapped.hEvent);
        if (!done)
            return error == ERROR_DEVICE_NOT_CONNECTED ? ReadResult::Removed : ReadResult::Failed;
        length = got;
        return ReadResult::Report;
    }
};

} // namespace

std::unique_ptr<HidSystem> makeWindowsHidSystem()
{
    return std::make_unique<Win32HidSystem>();
}

} // namespace virevur
