#include "platform/fake/SimulatedMouse.h"

#include <algorithm>

namespace virevur
{
namespace
{

constexpr std::uint8_t kReportId = 7;
constexpr std::uint8_t kReportToHost = 0x1F;

} // namespace

SimulatedMouse::SimulatedMouse(SimulatedMouseOptions options) : m_options(std::move(options)) {}

SimulatedMouse::~SimulatedMouse()
{
    // Wake any reader still blocked so that it fails instead of waiting on a dead object. The
    // test that owns a reading thread joins it before the mouse goes away.
    std::lock_guard lock(m_mutex);
    m_plugged = false;
    ++m_generation;
    m_inputReady.notify_all();
}

std::vector<std::optional<HidInterfaceInfo>> SimulatedMouse::listInterfaces()
{
    std::vector<std::optional<HidInterfaceInfo>> list = m_options.before;
    if (plugged()) {
        for (SimulatedCollection collection : m_options.collections) {
            HidInterfaceInfo info;
            info.path = m_options.path;
            info.vendorId = m_options.vendorId;
            info.productId = m_options.productId;
            switch (collection) {
            case SimulatedCollection::pointing:
                info.usagePage = 0x01;
                info.usage = 0x02;
                info.inputReportLength = 5;
                break;
            case SimulatedCollection::input:
                info.usagePage = 0xFF00;
                info.usage = 1;
                info.inputReportLength = m_options.inputReportLength;
                info.inputReportIds = {kInputReportId};
                break;
            case SimulatedCollection::feature:
                info.usagePage = 0xFF01;
                info.usage = 1;
                info.featureReportLength = m_options.featureReportLength;
                break;
            }
            list.push_back(info);
        }
    }
    list.insert(list.end(), m_options.after.begin(), m_options.after.end());
    return list;
}

HidHandle SimulatedMouse::open(const std::string& path, Mode mode)
{
    std::lock_guard lock(m_mutex);
    m_openLog.push_back((mode == Mode::read ? "read " : "write ") + path);
    const bool fail = mode == Mode::read ? m_options.failOpenRead : m_options.failOpenWrite;
    if (!m_plugged || path != m_options.path || fail)
        return kInvalidHidHandle;
    const HidHandle handle = m_nextHandle++;
    m_handles[handle] = OpenHandle{mode, m_generation};
    return handle;
}

HidHandle SimulatedMouse::openReadOnly(const std::string& path)
{
    return open(path, Mode::read);
}

HidHandle SimulatedMouse::openWriteOnly(const std::string& path)
{
    return open(path, Mode::write);
}

bool SimulatedMouse::handleValid(HidHandle handle, Mode mode) const
{
    const auto it = m_handles.find(handle);
    return m_plugged && it != m_handles.end() && it->second.mode == mode &&
           it->second.generation == m_generation;
}

bool SimulatedMouse::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report)
{
    std::lock_guard lock(m_mutex);
    SentFeatureReport sent{handle, {report.begin(), report.end()}, false};
    sent.accepted = handleValid(handle, Mode::write) && !report.empty() && report[0] == kReportId &&
                    report.size() == m_options.featureReportLength && report.size() >= 4;
    if (sent.accepted)
        apply(report);
    m_sent.push_back(std::move(sent));
    return m_sent.back().accepted;
}

void SimulatedMouse::apply(std::span<const std::uint8_t> report)
{
    const std::uint8_t argument1 = report[2];
    const std::uint8_t argument2 = report[3];
    switch (report[1]) {
    case 0x10:
        if (argument1 >= 1 && argument1 < m_state.buttonCodes.size()) {
            m_state.buttonCodes[argument1] = argument2;
            if (argument2 == kReportToHost)
                m_state.awaitingActivation = true;
        }
        break;
    case 0x11:
        m_state.wheel = argument1;
        break;
    case 0x09:
        m_state.dpiLevel = argument1;
        m_state.dpiStep = static_cast<std::uint8_t>((argument2 >> 4) - 8);
        m_state.ledMode = argument2 & 0x0F;
        break;
    case 0x20:
        m_state.released = true;
        break;
    default:
        break; // unknown commands are ignored, as firmware does
    }
}

std::optional<std::size_t> SimulatedMouse::readInputReport(HidHandle handle,
                                                           std::span<std::uint8_t> buffer)
{
    std::unique_lock lock(m_mutex);
    if (!handleValid(handle, Mode::read))
        return std::nullopt;
    m_inputReady.wait(lock,
                      [&] { return !m_inputQueue.empty() || !handleValid(handle, Mode::read); });
    if (!handleValid(handle, Mode::read))
        return std::nullopt;
    std::vector<std::uint8_t> report = std::move(m_inputQueue.front());
    m_inputQueue.pop_front();
    const std::size_t count = std::min(buffer.size(), report.size());
    std::copy_n(report.begin(), count, buffer.begin());
    return count;
}

SimulatedMouse::ReadNow SimulatedMouse::readInputReportNow(HidHandle handle,
                                                           std::span<std::uint8_t> buffer,
                                                           std::size_t& count)
{
    std::lock_guard lock(m_mutex);
    count = 0;
    if (!handleValid(handle, Mode::read))
        return ReadNow::Failed;
    if (m_inputQueue.empty())
        return ReadNow::NothingWaiting;
    std::vector<std::uint8_t> report = std::move(m_inputQueue.front());
    m_inputQueue.pop_front();
    count = std::min(buffer.size(), report.size());
    std::copy_n(report.begin(), count, buffer.begin());
    return ReadNow::Report;
}

void SimulatedMouse::setEventHandler(std::function<void(const HidEvent&)> handler)
{
    std::lock_guard lock(m_mutex);
    m_eventHandler = std::move(handler);
}

void SimulatedMouse::queueReport(std::uint8_t reportId, std::uint8_t event)
{
    std::vector<std::uint8_t> report(std::max<std::size_t>(m_options.inputReportLength, 2), 0);
    report[0] = reportId;
    report[1] = event;
    m_inputQueue.push_back(std::move(report));
    m_inputReady.notify_all();
}

void SimulatedMouse::clickButton(int deviceButton)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || deviceButton < 1 ||
        deviceButton >= static_cast<int>(m_state.buttonCodes.size()))
        return;
    if (m_state.buttonCodes[deviceButton] != kReportToHost)
        return; // the mouse performs the function itself and tells the host nothing
    if (m_state.awaitingActivation) {
        m_state.awaitingActivation = false;
        queueReport(kInputReportId, 0);
    } else {
        queueReport(kInputReportId, static_cast<std::uint8_t>(kPressEventBase + deviceButton));
    }
}

void SimulatedMouse::pressButton(int deviceButton)
{
    std::lock_guard lock(m_mutex);
    if (m_plugged)
        queueReport(kInputReportId, static_cast<std::uint8_t>(kPressEventBase + deviceButton));
}

void SimulatedMouse::sendInputReport(std::vector<std::uint8_t> report)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged)
        return;
    report.resize(m_options.inputReportLength, 0);
    m_inputQueue.push_back(std::move(report));
    m_inputReady.notify_all();
}

void SimulatedMouse::sendRawInputReport(std::vector<std::uint8_t> report)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged)
        return;
    m_inputQueue.push_back(std::move(report));
    m_inputReady.notify_all();
}

void SimulatedMouse::emit(const HidEvent& event)
{
    std::function<void(const HidEvent&)> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_eventHandler;
    }
    if (handler)
        handler(event);
}

void SimulatedMouse::unplug()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged)
            return;
        m_plugged = false;
        ++m_generation;
        m_inputQueue.clear();
        m_inputReady.notify_all();
    }
    emit({HidEventKind::Removal, m_options.path});
}

void SimulatedMouse::replug()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_plugged)
            return;
        m_plugged = true; // the mouse keeps what it was told, as its firmware does
    }
    emit({HidEventKind::Arrival, m_options.path});
}

bool SimulatedMouse::plugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

std::vector<SentFeatureReport> SimulatedMouse::sendAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::size_t SimulatedMouse::sendAttemptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sent.size();
}

std::vector<std::vector<std::uint8_t>> SimulatedMouse::featureReports() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::vector<std::uint8_t>> accepted;
    for (const auto& sent : m_sent) {
        if (sent.accepted)
            accepted.push_back(sent.bytes);
    }
    return accepted;
}

void SimulatedMouse::clearRecords()
{
    std::lock_guard lock(m_mutex);
    m_sent.clear();
    m_openLog.clear();
}

std::vector<std::string> SimulatedMouse::openLog() const
{
    std::lock_guard lock(m_mutex);
    return m_openLog;
}

SimulatedMouseState SimulatedMouse::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

std::size_t SimulatedMouse::pendingInputReports() const
{
    std::lock_guard lock(m_mutex);
    return m_inputQueue.size();
}

} // namespace virevur
