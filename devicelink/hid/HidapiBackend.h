// The real HID backend: hidraw devices through hidapi, hot-plug through a libudev monitor thread.
#pragma once

#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct udev;
struct udev_monitor;

namespace hid {

// Report lengths as a HID report descriptor declares them, report ID byte included. A direction the
// descriptor has no reports for has length 0. Unparsable or absent descriptors give the 65-byte fallback.
struct ReportLengths {
    std::size_t input = 65;
    std::size_t output = 65;
    bool numbered = false; // the descriptor uses report IDs, so hidraw hands the ID in front of each report
    bool parsed = false;   // false when these are the fallback values
};

// Parse a report descriptor (outside input: every item is bounds-checked). data may be null when size is 0.
ReportLengths reportLengthsFromDescriptor(const std::uint8_t* data, std::size_t size);

// UTF-8 of a wide (UTF-32) string; invalid code points become U+FFFD. Null gives "".
std::string utf8FromWide(const wchar_t* text);

// Generation count of each device path, so that a path plugged again gets a new identity. Thread-safe:
// enumerations come from the GUI thread, removals from the udev monitor thread.
class PathGenerations {
public:
    // Record the paths an enumeration found; returns the generation of each, in the same order. Known
    // paths missing from the list count as removed.
    std::vector<std::uint64_t> enumerated(const std::vector<std::string>& paths);
    // The device at path went away (a udev "remove" event).
    void removed(const std::string& path);
    // True when path is present and still has this generation.
    bool isCurrent(const std::string& path, std::uint64_t generation) const;

private:
    struct Entry {
        std::uint64_t generation = 0;
        bool present = false;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

// Nodes that could not be opened for want of access rights. Thread-safe: opens come from the GUI thread, udev
// events from the monitor thread.
class DeniedNodes {
public:
    void add(const std::string& path);
    void remove(const std::string& path);
    bool contains(const std::string& path) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_paths;
};

// Whether a udev event of the hidraw subsystem asks for a rescan: every arrival and removal, and a "change" of a
// node refused for want of access rights (a udev rule applied since may have given access). Empty means absent.
bool udevEventNeedsRescan(const std::string& action, const std::string& node, const DeniedNodes& denied);

// One event of the udev monitor; a part that is absent is empty.
struct UdevEvent {
    std::string action;
    std::string node;
};

// The hot-plug watch, apart from libudev so that its failures can be tested: waits for input on fd and takes
// one event with receive (false when none could be taken). Calls onEvent for every event taken, and
// onEventsLost when the socket dropped events, so that a rescan can catch up. Returns "" once stop is set,
// else why it gave up.
std::string watchUdevEvents(int fd, const std::function<bool(UdevEvent& event)>& receive,
                            const std::atomic<bool>& stop, const std::function<void(const UdevEvent& event)>& onEvent,
                            const std::function<void()>& onEventsLost);

// The hidapi + libudev backend. Owned by the device controller; enumerate, open, start and stop are called
// on the GUI thread; the udev monitor runs on a thread of its own and posts changes through the dispatcher.
class HidapiBackend : public HidBackend {
public:
    explicit HidapiBackend(Dispatcher& dispatcher);
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<DeviceInfo> enumerate() override;
    std::unique_ptr<HidHandle> open(const DeviceInfo& device) override;
    bool accessDenied(const DeviceInfo& device) override;
    void start(std::function<void()> onChange, std::function<void(const std::string& reason)> onWatchLost) override;
    void stop() override;

private:
    struct Session;
    bool openMonitor();
    void closeMonitor();
    void monitorLoop();

    Dispatcher& m_dispatcher;
    PathGenerations m_generations;
    DeniedNodes m_denied;
    std::shared_ptr<Session> m_session;
    ::udev* m_udev = nullptr;
    ::udev_monitor* m_monitor = nullptr;
    std::atomic<bool> m_stopMonitor{false};
    std::thread m_thread;
};

} // namespace hid
