// The HID platform interface: what the driver needs of a source of HID devices (real or simulated).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hid {

// Input reports a hidraw node keeps for each open handle; one that arrives while that many wait is dropped.
inline constexpr std::size_t kNodeReports = 64;

// One HID device as an enumeration sees it. The identity (path plus a generation count that grows each time
// the path is plugged again) is stable for as long as the device stays plugged and never comes back.
struct DeviceInfo {
    std::string path;
    std::uint64_t generation = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string product;      // UTF-8, may be empty
    std::string serialNumber; // UTF-8, may be empty
    std::size_t inputReportLength = 65;  // report ID byte included
    std::size_t outputReportLength = 65; // report ID byte included

    std::string identity() const { return path + "#" + std::to_string(generation); }
};

// One open handle on a device. A handle belongs to one thread at a time.
class HidHandle {
public:
    virtual ~HidHandle() = default;
    // Write one output report; data[0] is the report ID. False when the write failed.
    virtual bool write(const std::uint8_t* data, std::size_t length) = 0;
    // Read one input report into buf with the report ID in buf[0]. Waits at most timeoutMs (0: no wait).
    // Returns the bytes stored (report ID included), 0 when no report came in time, -1 on an error
    // (the device is gone).
    virtual int read(std::uint8_t* buf, std::size_t length, int timeoutMs) = 0;
    // Discard the input reports queued for this handle. False when that failed.
    virtual bool flush() = 0;
};

// A source of HID devices. Owned by the device controller; all calls but the change callback's delivery
// are made on the GUI thread.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    // The devices present now.
    virtual std::vector<DeviceInfo> enumerate() = 0;
    // Open a handle on a device; null when it cannot be opened for reading and writing.
    virtual std::unique_ptr<HidHandle> open(const DeviceInfo& device) = 0;
    // After open() returned null: whether the user lacks the permission to open the device.
    virtual bool accessDenied(const DeviceInfo& device)
    {
        (void)device;
        return false;
    }
    // Start watching for changes. onChange is called on the GUI thread (through the backend's dispatcher)
    // once soon after start, for the first scan, and after every change of the set of devices. onWatchLost is
    // called on the GUI thread at most once, when changes can no longer be watched; reason says why.
    virtual void start(std::function<void()> onChange, std::function<void(const std::string& reason)> onWatchLost) = 0;
    // Stop watching; no onChange or onWatchLost call starts after this returns.
    virtual void stop() = 0;
};

} // namespace hid
