#pragma once

#include "platform/Hid.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace virevur
{

// The collections the simulated mouse shows, in the order given.
enum class SimulatedCollection {
    pointing, // usage page 1, usage 2: the ordinary mouse, which the program must ignore
    input,    // usage page 0xFF00, usage 1: button events
    feature,  // usage page 0xFF01, usage 1: configuration
};

struct SimulatedMouseOptions {
    // Every collection of the mouse shares this path, as the collections of one hidraw node do.
    std::string path = "/dev/hidraw-simulated-mouse";
    std::uint16_t vendorId = 0x18F8;
    std::uint16_t productId = 0x0F99;
    std::uint16_t inputReportLength = 9;
    std::uint16_t featureReportLength = 9;
    std::vector<SimulatedCollection> collections{
        SimulatedCollection::pointing, SimulatedCollection::input, SimulatedCollection::feature};
    // Other interfaces listed before and after the mouse; an empty optional is an index gap.
    std::vector<std::optional<HidInterfaceInfo>> before;
    std::vector<std::optional<HidInterfaceInfo>> after;
    // Opens of the mouse's path in that mode fail (kInvalidHidHandle).
    bool failOpenRead = false;
    bool failOpenWrite = false;
};

// What the mouse has been told so far.
struct SimulatedMouseState {
    std::array<std::uint8_t, 9> buttonCodes{}; // device code per device button 1..8 (0 unused)
    std::uint8_t wheel = 0;
    std::uint8_t dpiLevel = 0;
    std::uint8_t dpiStep = 0;
    std::uint8_t ledMode = 0;
    bool released = false;           // got the release command
    bool awaitingActivation = false; // a button was set to 0x1F since the last activation click
};

// One call of sendFeatureReport.
struct SentFeatureReport {
    HidHandle handle = 0;
    std::vector<std::uint8_t> bytes;
    bool accepted = false; // valid handle, plugged, report ID 7 and the declared length
};

// A HidBackend that keeps the mouse's contract: it lists the mouse with its collections among
// other devices, takes configuration reports and applies them to a model of its state, reports
// buttons set to 0x1F on its input collection (the first click after such a setting is the
// activation answer, report 6 event 0; later clicks are event 0xF0 + button), and can be unplugged.
// Every member is thread-safe. Hot-plug events are delivered on the thread that calls unplug()
// or replug().
class SimulatedMouse : public HidBackend
{
public:
    static constexpr std::uint8_t kInputReportId = 6;
    static constexpr std::uint8_t kPressEventBase = 0xF0;

    explicit SimulatedMouse(SimulatedMouseOptions options = {});
    ~SimulatedMouse() override;

    // HidBackend
    std::vector<std::optional<HidInterfaceInfo>> listInterfaces() override;
    HidHandle openReadOnly(const std::string& path) override;
    HidHandle openWriteOnly(const std::string& path) override;
    bool sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> report) override;
    // Blocks until a report is queued, or fails at once (or when woken) once the mouse is
    // unplugged or the handle is not a read handle of the present mouse.
    std::optional<std::size_t> readInputReport(HidHandle handle,
                                               std::span<std::uint8_t> buffer) override;
    void setEventHandler(std::function<void(const HidEvent&)> handler) override;

    // A read that must not wait: takes the next queued report into buffer as readInputReport
    // does (count = the bytes copied), or tells that a read would wait or fail.
    enum class ReadNow { Report, NothingWaiting, Failed };
    ReadNow readInputReportNow(HidHandle handle, std::span<std::uint8_t> buffer,
                               std::size_t& count);

    // The user clicks a physical button (device button number 1..8). Only a button set to 0x1F is
    // reported to the host: the activation answer first after an upload, else event 0xF0 + n.
    void clickButton(int deviceButton);
    // Queues a press report for the button whatever it is set to.
    void pressButton(int deviceButton);
    // Queues any input report (cut or zero padded to the input report length).
    void sendInputReport(std::vector<std::uint8_t> report);
    // Queues a report of any length as it is: firmware that sends short or over-long reports.
    void sendRawInputReport(std::vector<std::uint8_t> report);

    // Reads and writes fail from now on (also on handles opened later, until replug), blocked
    // readers wake and fail, the mouse leaves the interface list, a Removal event is emitted.
    void unplug();
    // The mouse is listed again and emits an Arrival event. Handles from before stay dead.
    void replug();
    bool plugged() const;

    // Records.
    std::vector<SentFeatureReport> sendAttempts() const;
    std::size_t sendAttemptCount() const;
    std::vector<std::vector<std::uint8_t>> featureReports() const; // accepted ones, in order
    void clearRecords();
    std::vector<std::string> openLog() const; // "read PATH" / "write PATH", failed opens too
    SimulatedMouseState state() const;
    std::size_t pendingInputReports() const;
    const SimulatedMouseOptions& options() const { return m_options; }

private:
    enum class Mode { read, write };
    struct OpenHandle {
        Mode mode;
        unsigned generation;
    };

    HidHandle open(const std::string& path, Mode mode);
    bool handleValid(HidHandle handle, Mode mode) const;         // m_mutex held
    void queueReport(std::uint8_t reportId, std::uint8_t event); // m_mutex held
    void apply(std::span<const std::uint8_t> report);            // m_mutex held
    void emit(const HidEvent& event);

    const SimulatedMouseOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_inputReady;
    std::map<HidHandle, OpenHandle> m_handles;
    HidHandle m_nextHandle = 1;
    unsigned m_generation = 0; // grows with every unplug
    bool m_plugged = true;
    std::deque<std::vector<std::uint8_t>> m_inputQueue;
    std::vector<SentFeatureReport> m_sent;
    std::vector<std::string> m_openLog;
    SimulatedMouseState m_state;
    std::function<void(const HidEvent&)> m_eventHandler;
};

} // namespace virevur
