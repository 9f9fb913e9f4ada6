#pragma once

#include "driver/DriverServices.h"
#include "platform/Hid.h"
#include "profiles/SettingsModel.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace virevur::testing
{

// A mouse that delivers queued input reports to a blocking read; unplug() makes every read fail
// at once (and wakes a blocked one). Counts the reads.
class ScriptedHid final : public HidBackend
{
public:
    void push(std::vector<std::uint8_t> report)
    {
        std::lock_guard lock(m_mutex);
        m_reports.push_back(std::move(report));
        m_changed.notify_all();
    }
    void unplug()
    {
        std::lock_guard lock(m_mutex);
        m_unplugged = true;
        m_changed.notify_all();
    }
    // Waits until every queued report has been taken and the reader is blocked again.
    bool waitUntilDrained(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout,
                                  [&] { return m_reports.empty() && m_readerWaiting; });
    }
    int reads() const
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }
    std::size_t lastReadLength() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastReadLength;
    }

    std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override { return {}; }
    HidHandle openReadOnly(const std::string&) override { return kInvalidHidHandle; }
    HidHandle openWriteOnly(const std::string&) override { return kInvalidHidHandle; }
    bool sendFeatureReport(HidHandle, std::span<const std::uint8_t>) override { return false; }
    void setEventHandler(std::function<void(const HidEvent&)>) override {}

    std::optional<std::size_t> readInputReport(HidHandle, std::span<std::uint8_t> buffer) override
    {
        std::unique_lock lock(m_mutex);
        ++m_reads;
        m_lastReadLength = buffer.size();
        m_readerWaiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_unplugged || !m_reports.empty(); });
        m_readerWaiting = false;
        if (m_unplugged)
            return std::nullopt;
        const std::vector<std::uint8_t> report = std::move(m_reports.front());
        m_reports.pop_front();
        const std::size_t length = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), length, buffer.begin());
        return length;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<std::uint8_t>> m_reports;
    bool m_unplugged = false;
    bool m_readerWaiting = false;
    int m_reads = 0;
    std::size_t m_lastReadLength = 0;
};

// Steps the DPI level in the model and records the calls as text ("step 1", "send", "save 3", "load
// 2", "upload") and whether the settings lock was held by the calling thread at the time ("upload"
// checks that another thread can take it).
class RecordingDriverServices final : public DriverServices
{
public:
    explicit RecordingDriverServices(SettingsModel& model) : m_model(model) {}

    // The model's own DPI step, so the level moves as in the program.
    void stepDpiLevel(int role) override
    {
        record("step " + std::to_string(role));
        m_model.stepDpiLevel(role);
    }
    void sendDpiLedReport() override { record("send"); }
    void saveDpiLevel(ProfileSlot slot) override { record("save " + std::to_string(slot)); }
    void loadProfile(ProfileSlot slot) override { record("load " + std::to_string(slot)); }
    void uploadSettings() override
    {
        // Another thread must be able to take the lock while the upload runs.
        auto other = std::async(std::launch::async, [this] {
            const bool free = m_model.settingsLock.try_lock();
            if (free)
                m_model.settingsLock.unlock();
            return free;
        });
        record(other.get() ? "upload" : "upload under lock");
    }

    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

private:
    void record(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    SettingsModel& m_model;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace virevur::testing
