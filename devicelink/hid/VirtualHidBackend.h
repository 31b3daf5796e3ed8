// The virtual HID backend: in-process devices (the simulator) that behave like hidraw nodes.
#pragma once

#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hid {

class VirtualHidBus;

// The device side of a virtual HID device, implemented by the simulator. Output reports written by the
// program reach onOutputReport on the writing thread; the device answers with VirtualHidBus::sendInput.
class VirtualDevicePeer {
public:
    virtual ~VirtualDevicePeer() = default;
    // Called for every output report written to any handle of the device; report[0] is the report ID.
    virtual void onOutputReport(const std::uint8_t* report, std::size_t length) = 0;
};

// Shared state of all virtual devices: which are plugged, and the input queue of every open handle. Each open
// handle keeps at most kNodeReports reports that have arrived; one that arrives while the handle is full is
// dropped and the older ones stay, as a hidraw node does. A double deeper than the real node would hide losses.
// Thread-safe: the simulator may plug, unplug and send from any thread.
class VirtualHidBus : public std::enable_shared_from_this<VirtualHidBus> {
public:
    using Clock = std::chrono::steady_clock;

    // Plug a device in; returns its id. info.path is filled in when empty.
    int plug(DeviceInfo info, std::shared_ptr<VirtualDevicePeer> peer);
    // Pull a device out: its open handles fail from then on.
    void unplug(int deviceId);
    bool isPlugged(int deviceId) const;
    // Queue one input report (report ID in report[0]) for every open handle of the device, each handle
    // getting its own copy, visible to readers from `due` on (now when not given).
    void sendInput(int deviceId, const std::vector<std::uint8_t>& report, Clock::time_point due = {});
    // Make every write to the device fail (or succeed again).
    void setWriteFails(int deviceId, bool fails);
    void setFlushFails(int deviceId, bool fails);
    // Refuse every open of the device as a node without access rights would (or allow it again). A change is
    // reported to the listener, as udev reports a change of the node's rights.
    void setOpenDenied(int deviceId, bool denied);
    bool openDenied(const DeviceInfo& info) const;
    // Number of input reports waiting in the device's reading handle: the newest open handle that was never
    // flushed (the command path flushes its own before every command), else the newest. 0 when none is open.
    std::size_t pendingInput(int deviceId) const;
    // Waits until the reading handle has room for a report, or no handle is open. False when limit passed
    // first. For a stepped simulator, whose reports a real dongle would have spread out in time.
    bool waitForRoom(int deviceId, std::chrono::milliseconds limit);
    // Holds back (or gives again) the reads of the device's open handle number `handle`, counted from 0 in
    // the order of opening, as if its reading thread went unscheduled: its reads find nothing until they time
    // out, and its node fills.
    void holdReads(int deviceId, std::size_t handle, bool held);

    std::vector<DeviceInfo> devices() const;
    std::unique_ptr<HidHandle> open(const DeviceInfo& info);
    // Called (on any thread) after every plug and unplug; watchLost when the watch gives up (stopWatching).
    void setChangeListener(std::function<void()> listener,
                           std::function<void(const std::string& reason)> watchLost = nullptr);
    // Gives up watching, as a failing udev monitor does: the listener hears why, and no change after this.
    void stopWatching(const std::string& reason);

private:
    struct Queue;
    struct Device {
        int id = 0;
        DeviceInfo info;
        std::weak_ptr<VirtualDevicePeer> peer; // the peer's owner keeps it alive
        bool plugged = true;
        bool writeFails = false;
        bool flushFails = false;
        bool openDenied = false;
        std::vector<std::weak_ptr<Queue>> queues;
    };
    class Handle;
    std::shared_ptr<Device> find(int deviceId) const;
    // The handle a reading thread reads; m_mutex held.
    static std::shared_ptr<Queue> readingQueue(const Device& device);
    void notify();
    // A handle's node lost a report to a read or a flush.
    void roomMade();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Device>> m_devices;
    std::function<void()> m_listener;
    std::function<void(const std::string& reason)> m_watchLost;
    int m_nextId = 1;
    std::mutex m_roomMutex;
    std::condition_variable m_room;
    std::uint64_t m_roomTick = 0;
};

// The backend over a bus: change notifications go to the GUI thread through the dispatcher.
class VirtualHidBackend : public HidBackend {
public:
    VirtualHidBackend(std::shared_ptr<VirtualHidBus> bus, Dispatcher& dispatcher);
    ~VirtualHidBackend() override;

    std::vector<DeviceInfo> enumerate() override;
    std::unique_ptr<HidHandle> open(const DeviceInfo& device) override;
    bool accessDenied(const DeviceInfo& device) override;
    void start(std::function<void()> onChange, std::function<void(const std::string& reason)> onWatchLost) override;
    void stop() override;

private:
    std::shared_ptr<VirtualHidBus> m_bus;
    Dispatcher& m_dispatcher;
    std::shared_ptr<std::atomic<bool>> m_running;
};

} // namespace hid
