#include "platform/windows/WindowsHid.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <string_view>

namespace virevur
{

namespace
{

std::wstring wide(const std::string& utf8)
{
    const std::u16string text = utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string utf8(const std::wstring& text)
{
    return utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

// The mouse, as its USB descriptor names it.
constexpr UsbIds kMouse{0x18F8, 0x0F99};

// Four hex digits after `key` (matched in any case), or nothing.
std::optional<std::uint16_t> hexAfter(const std::wstring& path, std::wstring_view key)
{
    std::wstring upper(path.size(), L' ');
    std::transform(path.begin(), path.end(), upper.begin(),
                   [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; });
    const std::size_t at = upper.find(key);
    if (at == std::wstring::npos || upper.size() - at - key.size() < 4)
        return std::nullopt;
    std::uint16_t value = 0;
    for (std::size_t i = at + key.size(); i < at + key.size() + 4; ++i) {
        const wchar_t c = upper[i];
        int digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return std::nullopt;
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return value;
}

} // namespace

std::optional<UsbIds> usbIdsOfPath(const std::wstring& path)
{
    const auto vendor = hexAfter(path, L"VID_");
    const auto product = hexAfter(path, L"PID_");
    if (!vendor || !product)
        return std::nullopt;
    return UsbIds{*vendor, *product};
}

WindowsHidBackend::WindowsHidBackend(std::unique_ptr<HidSystem> system)
    : m_system(std::move(system))
{
    m_watch = m_system->watchInterfaces(
        [this](bool arrived, const std::wstring& path) { interfaceChanged(arrived, path); });
}

WindowsHidBackend::~WindowsHidBackend()
{
    // Unregister before anything else goes: this waits for a call in progress.
    m_watch.reset();
    const std::lock_guard lock(m_mutex);
    for (const auto& [ours, theirs] : m_handles)
        m_system->close(theirs);
}

std::vector<std::optional<HidInterfaceInfo>> WindowsHidBackend::listInterfaces()
{
    std::vector<std::optional<HidInterfaceInfo>> interfaces;
    for (const std::wstring& path : m_system->interfacePaths()) {
        // Opened without read or write access: enough for the attributes and the capabilities,
        // and allowed even for the collections Windows keeps to itself (keyboards, mice).
        const HidSystem::Handle handle = m_system->open(path, HidSystem::Access::Query);
        if (handle == HidSystem::kNoHandle) {
            interfaces.emplace_back();
            continue;
        }
        const auto attributes = m_system->attributes(handle);
        const auto caps = m_system->caps(handle);
        m_system->close(handle);
        if (!attributes || !caps) {
            interfaces.emplace_back();
            continue;
        }
        HidInterfaceInfo info;
        info.path = utf8(path);
        info.vendorId = attributes->vendorId;
        info.productId = attributes->productId;
        info.usagePage = caps->usagePage;
        info.usage = caps->usage;
        info.inputReportLength = caps->inputReportLength;
        info.featureReportLength = caps->featureReportLength;
        interfaces.push_back(std::move(info));
    }
    return interfaces;
}

HidHandle WindowsHidBackend::open(const std::string& path, HidSystem::Access access)
{
    const HidSystem::Handle handle = m_system->open(wide(path), access);
    if (handle == HidSystem::kNoHandle)
        return kInvalidHidHandle;
    const std::lock_guard lock(m_mutex);
    const HidHandle ours = m_next++;
    m_handles.emplace(ours, handle);
    return ours;
}

HidHandle WindowsHidBackend::openReadOnly(const std::string& path)
{
    return open(path, HidSystem::Access::Read);
}

HidHandle WindowsHidBackend::openWriteOnly(const std::string& path)
{
    return open(path, HidSystem::Access::Write);
}

std::optional<HidSystem::Handle> WindowsHidBackend::systemHandle(HidHandle handle) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return std::nullopt;
    return it->second;
}

bool WindowsHidBackend::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report)
{
    const auto system = systemHandle(handle);
    return system && !report.empty() && m_system->setFeature(*system, report);
}

std::optional<std::size_t> WindowsHidBackend::readInputReport(HidHandle handle,
                                                              std::span<std::uint8_t> buffer)
{
    const auto system = systemHandle(handle);
    if (!system || buffer.empty())
        return std::nullopt;
    std::size_t length = 0;
    if (m_system->read(*system, buffer, length) != HidSystem::ReadResult::Report)
        return std::nullopt;
    return length;
}

void WindowsHidBackend::setEventHandler(std::function<void(const HidEvent&)> handler)
{
    const std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void WindowsHidBackend::setEventWaker(std::function<void()> waker)
{
    const std::lock_guard lock(m_mutex);
    m_waker = std::move(waker);
}

void WindowsHidBackend::interfaceChanged(bool arrived, const std::wstring& path)
{
    // Only the mouse matters to the device link; other devices come and go all day.
    if (usbIdsOfPath(path) != kMouse)
        return;
    std::function<void()> waker;
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back({arrived ? HidEventKind::Arrival : HidEventKind::Removal, utf8(path)});
        waker = m_waker;
    }
    if (waker)
        waker();
}

void WindowsHidBackend::dispatchPendingEvents()
{
    std::deque<HidEvent> events;
    std::function<void(const HidEvent&)> handler;
    {
        const std::lock_guard lock(m_mutex);
        events.swap(m_events);
        handler = m_handler;
    }
    // Outside the lock: the handler may open or close interfaces.
    if (handler) {
        for (const HidEvent& event : events)
            handler(event);
    }
}

void WindowsHidBackend::close(HidHandle handle)
{
    std::optional<HidSystem::Handle> system;
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_handles.find(handle);
        if (it == m_handles.end())
            return;
        system = it->second;
        m_handles.erase(it);
    }
    m_system->close(*system);
}

} // namespace virevur
