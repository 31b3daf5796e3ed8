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

// Shared state of all virtual devices: which are plugged, and the input queue of every open handle.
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
    // Number of input reports waiting in the fullest handle queue of the device.
    std::size_t pendingInput(int deviceId) const;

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
    void notify();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Device>> m_devices;
    std::function<void()> m_listener;
    std::function<void(const std::string& reason)> m_watchLost;
    int m_nextId = 1;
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
