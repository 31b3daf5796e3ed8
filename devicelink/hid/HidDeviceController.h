// The device controller: enumerates a backend's devices, takes devices out (opening a command handle and a
// reading thread for each), and reports device changes and input reports on the GUI thread.
#pragma once

#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hid {

class HidDeviceController;

// A device taken out of the controller (the "device object"). Owned by whoever took it out; destroying it
// stops and joins its reading thread, and nothing of it is handed over after that. Its command calls are made
// on the GUI thread only. The reading thread never waits for the GUI thread: it reads every report into a
// bounded queue of its own, and one queued call on the GUI thread takes all that are waiting, in order. A busy
// GUI thread (a paint, a command's exchange, a dialog) so costs no report, where the node's own 64 would
// overflow within 64 ms at 1000 reports a second.
class HidDevice {
public:
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    const DeviceInfo& info() const { return m_info; }
    std::string identity() const { return m_info.identity(); }
    std::uint16_t vendorId() const { return m_info.vendorId; }
    std::uint16_t productId() const { return m_info.productId; }
    const std::string& productName() const { return m_info.product; }
    const std::string& serialNumber() const { return m_info.serialNumber; }
    std::size_t inputReportLength() const { return m_info.inputReportLength; }
    std::size_t outputReportLength() const { return m_info.outputReportLength; }
    // True when the device could be opened for reading and writing.
    bool isOpen() const { return m_command != nullptr; }
    // True when it could not be opened for lack of permission.
    bool accessDenied() const { return m_accessDenied; }

    // Command path, on the GUI thread: its own handle, apart from the reading thread's.
    bool flushQueue();
    bool writeReport(const std::uint8_t* data, std::size_t length);
    // Returns the bytes read (report ID in buf[0]), 0 on time-out, -1 on an error.
    int readReport(std::uint8_t* buf, std::size_t length, int timeoutMs);

    // Reports the reading thread's queue holds: more than 2 s of reports at 8000 a second.
    static constexpr std::size_t kMaxQueuedReports = 16384;
    // GUI thread: the most input reports that can be on their way to the handler now, read or not: those
    // queued, those of the hand-over under way not yet handled, the one the reading thread may hold and
    // what the node keeps.
    std::size_t reportsOnTheirWay() const;
    // Any thread: the deepest the queue has been, and the reports dropped because it was full.
    std::size_t queuePeak() const;
    long long queueDropped() const;

private:
    friend class HidDeviceController;
    HidDevice(HidDeviceController& controller, DeviceInfo info);
    void startReading();
    void readLoop();
    // Reading thread: queues one report, and asks the GUI thread to take the queue if no call is on its way.
    void queueReport(std::vector<std::uint8_t> report);
    // GUI thread: hands every queued report over, in order.
    void handOver();

    // What the reading thread and the GUI thread share. Held by the queued calls too, so that a call that
    // runs after the device is gone finds it.
    struct ReadQueue {
        mutable std::mutex mutex;
        std::deque<std::vector<std::uint8_t>> reports;
        bool handOverPosted = false;
        std::size_t peak = 0;
        long long dropped = 0;
    };

    HidDeviceController& m_controller;
    DeviceInfo m_info;
    std::unique_ptr<HidHandle> m_command;
    std::unique_ptr<HidHandle> m_reader;
    bool m_accessDenied = false;
    std::atomic<bool> m_stop{false};
    // False once the device is destroyed; a hand-over still queued or running on the GUI thread checks it.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<ReadQueue> m_queue = std::make_shared<ReadQueue>();
    // GUI thread only: taken from the queue and not yet handled. A handler that lets the event loop run a
    // later hand-over (a modal box) continues from here, so the order stays.
    std::deque<std::vector<std::uint8_t>> m_handing;
    std::thread m_thread;
};

// Stand-in for the desktop's HID device controller. Lives on the GUI thread; owns the backend.
class HidDeviceController {
public:
    // The backend's change callbacks and the reading threads reach the GUI thread through dispatcher,
    // which must outlive this controller.
    HidDeviceController(std::unique_ptr<HidBackend> backend, Dispatcher& dispatcher);
    ~HidDeviceController();

    // Raised on the GUI thread: first scan after creation, then after every change of the set of devices.
    std::function<void()> OnDeviceChange;
    // Raised during enumerate() for every device present, with its enumeration index. Return false to stop.
    std::function<bool(const DeviceInfo& device, int index)> OnEnumerate;
    // Raised before OnDeviceChange for every device that was not present at the previous scan.
    std::function<void(const DeviceInfo& device)> OnArrival;
    // Raised on the GUI thread, at most once, when plugging and unplugging can no longer be watched. From then
    // on a reading thread that finds its device gone asks for the scan the watch would have asked for.
    std::function<void(const std::string& reason)> OnHotPlugLost;
    // Raised on the GUI thread for every input report of a taken-out device, in the order of arrival: data is
    // the report from byte 1, size the report length minus 1.
    std::function<void(HidDevice* device, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size)>
        OnDeviceData;
    // Which devices get handles and a reading thread when taken out (the others are taken out closed).
    std::function<bool(std::uint16_t vendorId, std::uint16_t productId)> OpenFilter;
    // Wait of the reading threads for one input report, in ms.
    int DevThreadSleepTime = 100;

    // Look for device changes now: enumerates and raises OnDeviceChange.
    void checkForChanges();
    // Enumerate the devices present, raising OnEnumerate for each; returns how many were offered.
    int enumerate();
    // Take out device `index` of the last enumeration for keeps. Null when the index is not valid.
    std::unique_ptr<HidDevice> checkOutByIndex(int index);
    // Open again a device that was taken out closed for want of access rights (a udev rule may have given
    // them since), starting its reading thread. True when it is open now.
    bool retryOpen(HidDevice& device);

    Dispatcher& dispatcher() { return m_dispatcher; }

private:
    friend class HidDevice;
    void deliver(HidDevice* device, const std::vector<std::uint8_t>& report);
    // Opens the command and the reading handle, both or neither. True when both are open.
    bool openHandles(HidDevice& device);
    // From a reading thread whose device failed.
    void deviceGone();

    std::unique_ptr<HidBackend> m_backend;
    Dispatcher& m_dispatcher;
    std::vector<DeviceInfo> m_lastEnumeration;
    std::vector<std::string> m_known; // identities present at the previous scan
    bool m_hotPlugLost = false;
    std::shared_ptr<std::atomic<bool>> m_alive;
};

} // namespace hid
