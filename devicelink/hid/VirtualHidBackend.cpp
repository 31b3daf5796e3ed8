// Virtual HID devices: per-handle input queues with a due time per report, plug and unplug at any time.
#include "devicelink/hid/VirtualHidBackend.h"

#include <algorithm>
#include <cstring>

namespace hid {

// The input side of one open handle, as a hidraw node keeps it for one open file: the reports that have
// arrived, at most kNodeReports, and those sent with a due time still to come.
struct VirtualHidBus::Queue {
    struct Entry {
        std::vector<std::uint8_t> report;
        Clock::time_point due;
    };
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Entry> node;   // arrived, oldest first
    std::deque<Entry> coming; // not yet due, in order of due time
    // Set by unplug under this mutex; from then on every read on the handle returns -1 at once,
    // even when reports are still queued.
    bool gone = false;
    // Set by holdReads: reads still admit due reports, so the node fills and later reports are
    // dropped, but they take none and wait out their timeout.
    bool held = false;
    bool flushed = false; // the command path flushes its handle before every command; a reader never does

    // Lets the reports due by now arrive, in order. One that finds the node full is dropped and the older
    // ones stay, as hidraw does: the reader finds a gap, never a report out of order.
    void admit(Clock::time_point now)
    {
        // The coming queue is ordered by due time, so the loop stops at the first report still in
        // the future. For example, with the node full, a report due now is popped here and lost.
        while (!coming.empty() && coming.front().due <= now) {
            if (node.size() < kNodeReports)
                node.push_back(std::move(coming.front()));
            coming.pop_front();
        }
    }
};

class VirtualHidBus::Handle : public HidHandle {
public:
    // The handle owns the bus, the device record and its queue. The device keeps only a weak
    // pointer to the queue, so destroying the handle is what closes it.
    Handle(std::shared_ptr<VirtualHidBus> bus, std::shared_ptr<Device> device, std::shared_ptr<Queue> queue)
        : m_bus(std::move(bus)), m_device(std::move(device)), m_queue(std::move(queue))
    {
    }

    bool write(const std::uint8_t* data, std::size_t length) override
    {
        // The peer is taken under the bus mutex but called after the lock is released. The peer
        // may answer from inside onOutputReport with sendInput, which takes the same non-recursive
        // mutex.
        std::shared_ptr<VirtualDevicePeer> peer;
        {
            std::lock_guard lock(m_bus->m_mutex);
            if (!m_device->plugged || m_device->writeFails)
                return false;
            peer = m_device->peer.lock();
        }
        if (!peer)
            return false;
        peer->onOutputReport(data, length);
        return true;
    }

    int read(std::uint8_t* buf, std::size_t length, int timeoutMs) override
    {
        // A negative timeout counts as 0: one pass that takes a due report if there is one, else
        // returns 0.
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
        std::unique_lock lock(m_queue->mutex);
        for (;;) {
            // Checked on every wake-up, so a reader blocked in wait_until returns -1 as soon as
            // unplug notifies it.
            if (m_queue->gone)
                return -1;
            const auto now = Clock::now();
            m_queue->admit(now);
            if (!m_queue->held && !m_queue->node.empty()) {
                auto entry = std::move(m_queue->node.front());
                m_queue->node.pop_front();
                // The queue lock is dropped before roomMade, which takes the bus's room mutex, so
                // a reader never holds both.
                lock.unlock();
                m_bus->roomMade();
                // A report longer than the buffer is cut to length; the rest is lost, not kept for
                // the next read.
                const std::size_t n = std::min(length, entry.report.size());
                std::memcpy(buf, entry.report.data(), n);
                return static_cast<int>(n);
            }
            if (now >= deadline)
                return 0;
            // No one notifies when a future report becomes due, so the wait is cut short to the
            // earliest due time. The next pass then admits that report.
            auto wakeAt = deadline;
            if (!m_queue->coming.empty())
                wakeAt = std::min(wakeAt, m_queue->coming.front().due);
            m_queue->arrived.wait_until(lock, wakeAt);
        }
    }

    bool flush() override
    {
        {
            std::lock_guard lock(m_bus->m_mutex);
            if (!m_device->plugged || m_device->flushFails)
                return false;
        }
        {
            // Only reports that have arrived are discarded. Marking the queue as flushed takes it
            // out of first choice in readingQueue.
            std::lock_guard lock(m_queue->mutex);
            // Reports not yet due have not arrived at the host, so they stay.
            m_queue->admit(Clock::now());
            m_queue->node.clear();
            m_queue->flushed = true;
        }
        m_bus->roomMade();
        return true;
    }

private:
    std::shared_ptr<VirtualHidBus> m_bus;
    std::shared_ptr<Device> m_device;
    std::shared_ptr<Queue> m_queue;
};

// The tick lets waitForRoom tell a new read or flush from one it has already seen.
void VirtualHidBus::roomMade()
{
    std::lock_guard lock(m_roomMutex);
    ++m_roomTick;
    m_room.notify_all();
}

int VirtualHidBus::plug(DeviceInfo info, std::shared_ptr<VirtualDevicePeer> peer)
{
    int id = 0;
    {
        std::lock_guard lock(m_mutex);
        auto device = std::make_shared<Device>();
        // Ids come from m_nextId, which starts at 1 and is never reused. The id also becomes the
        // generation, so a device plugged again gets a new generation.
        device->id = id = m_nextId++;
        if (info.path.empty())
            info.path = "virtual:" + std::to_string(device->id);
        info.generation = static_cast<std::uint64_t>(device->id);
        device->info = std::move(info);
        device->peer = std::move(peer);
        m_devices.push_back(device);
    }
    // Called after the bus mutex is released: notify takes that mutex itself, and the listener may
    // call back into the bus.
    notify();
    return id;
}

void VirtualHidBus::unplug(int deviceId)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_devices.begin(), m_devices.end(), [&](auto& d) { return d->id == deviceId; });
        if (it == m_devices.end())
            return;
        (*it)->plugged = false;
        // Lock order here is the bus mutex, then the queue mutex. sendInput and readingQueue take
        // them in the same order.
        for (auto& weak : (*it)->queues) {
            if (auto q = weak.lock()) {
                std::lock_guard qlock(q->mutex);
                q->gone = true;
                q->arrived.notify_all();
            }
        }
        // Handles still hold the device record, whose plugged flag is now false, so their writes
        // and flushes fail from here on.
        m_devices.erase(it);
    }
    notify();
}

bool VirtualHidBus::isPlugged(int deviceId) const
{
    return find(deviceId) != nullptr;
}

std::shared_ptr<VirtualHidBus::Device> VirtualHidBus::find(int deviceId) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& d : m_devices)
        if (d->id == deviceId)
            return d;
    return nullptr;
}

void VirtualHidBus::sendInput(int deviceId, const std::vector<std::uint8_t>& report, Clock::time_point due)
{
    const auto now = Clock::now();
    // A default-constructed time point stands for "now", which is the header's default argument.
    if (due == Clock::time_point{})
        due = now;
    std::lock_guard lock(m_mutex);
    for (const auto& d : m_devices) {
        if (d->id != deviceId)
            continue;
        // Closed handles are pruned here, so the device's queue list does not grow with every open
        // and close.
        std::erase_if(d->queues, [](const std::weak_ptr<Queue>& w) { return w.expired(); });
        for (auto& weak : d->queues) {
            if (auto q = weak.lock()) {
                std::vector<std::uint8_t> copy(report);
                // Short reports are padded with zeros to the device's input report length; longer
                // ones are kept whole.
                copy.resize(std::max(copy.size(), d->info.inputReportLength), 0);
                std::lock_guard qlock(q->mutex);
                // Ordered by due time; equal times keep their order of sending.
                auto pos = std::upper_bound(q->coming.begin(), q->coming.end(), due,
                                            [](auto t, const Queue::Entry& e) { return t < e.due; });
                q->coming.insert(pos, Queue::Entry{std::move(copy), due});
                // Admitting at once means a report due now is dropped here if the node is full, as
                // hidraw drops it on arrival.
                q->admit(now);
                q->arrived.notify_all();
            }
        }
    }
}

void VirtualHidBus::setWriteFails(int deviceId, bool fails)
{
    // The lookup and the write take the bus mutex separately. A device unplugged in between only
    // changes a record that no one reads any more.
    if (auto d = find(deviceId)) {
        std::lock_guard lock(m_mutex);
        d->writeFails = fails;
    }
}

void VirtualHidBus::setFlushFails(int deviceId, bool fails)
{
    if (auto d = find(deviceId)) {
        std::lock_guard lock(m_mutex);
        d->flushFails = fails;
    }
}

void VirtualHidBus::setOpenDenied(int deviceId, bool denied)
{
    bool changed = false;
    if (auto d = find(deviceId)) {
        std::lock_guard lock(m_mutex);
        // Only a real change notifies, so repeating the same setting sends no change event.
        changed = d->openDenied != denied;
        d->openDenied = denied;
    }
    // As udev reports a "change" of a node whose access rights a rule has just set.
    if (changed)
        notify();
}

bool VirtualHidBus::openDenied(const DeviceInfo& info) const
{
    std::lock_guard lock(m_mutex);
    // Devices are matched by identity(), as in open. An unknown device counts as not denied.
    for (const auto& d : m_devices)
        if (d->info.identity() == info.identity())
            return d->openDenied;
    return false;
}

std::shared_ptr<VirtualHidBus::Queue> VirtualHidBus::readingQueue(const Device& device)
{
    // The newest handle that was never flushed (a reading thread opens after the command path, which
    // flushes before every command), else the newest.
    std::shared_ptr<Queue> newest;
    // Newest first; closed handles are skipped and never become the fallback.
    for (auto it = device.queues.rbegin(); it != device.queues.rend(); ++it) {
        auto q = it->lock();
        if (!q)
            continue;
        if (!newest)
            newest = q;
        // The flushed flag belongs to the queue's own mutex; the caller already holds the bus
        // mutex, which keeps lock order.
        std::lock_guard qlock(q->mutex);
        if (!q->flushed)
            return q;
    }
    return newest;
}

std::size_t VirtualHidBus::pendingInput(int deviceId) const
{
    auto d = find(deviceId);
    if (!d)
        return 0;
    std::shared_ptr<Queue> q;
    {
        std::lock_guard lock(m_mutex);
        q = readingQueue(*d);
    }
    if (!q)
        return 0;
    // Due reports are admitted before counting, so the result matches what a read would see now.
    std::lock_guard qlock(q->mutex);
    q->admit(Clock::now());
    return q->node.size();
}

bool VirtualHidBus::waitForRoom(int deviceId, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // The tick is read before the count is checked. A read that makes room between the check
        // and the wait changes the tick, so the wait ends at once and no wake-up is missed.
        std::uint64_t tick = 0;
        {
            std::lock_guard lock(m_roomMutex);
            tick = m_roomTick;
        }
        // When no handle is open, pendingInput is 0, so this returns true.
        if (pendingInput(deviceId) < kNodeReports)
            return true;
        std::unique_lock lock(m_roomMutex);
        if (!m_room.wait_until(lock, deadline, [&] { return m_roomTick != tick; }))
            return false;
    }
}

void VirtualHidBus::holdReads(int deviceId, std::size_t handle, bool held)
{
    auto d = find(deviceId);
    if (!d)
        return;
    std::shared_ptr<Queue> q;
    {
        std::lock_guard lock(m_mutex);
        // Handles closed since are not counted.
        std::size_t open = 0;
        for (const auto& weak : d->queues) {
            auto live = weak.lock();
            // The index is counted only over live handles: with handles 0 and 1 open and 0 closed,
            // handle 0 names the one opened second.
            if (live && open++ == handle) {
                q = std::move(live);
                break;
            }
        }
    }
    if (!q)
        return;
    std::lock_guard qlock(q->mutex);
    q->held = held;
    q->arrived.notify_all();
}

std::vector<DeviceInfo> VirtualHidBus::devices() const
{
    std::lock_guard lock(m_mutex);
    std::vector<DeviceInfo> out;
    // Returns copies, so callers never hold the records the bus changes under its mutex.
    for (const auto& d : m_devices)
        out.push_back(d->info);
    return out;
}

std::unique_ptr<HidHandle> VirtualHidBus::open(const DeviceInfo& info)
{
    std::lock_guard lock(m_mutex);
    for (const auto& d : m_devices) {
        if (d->info.identity() != info.identity())
            continue;
        // A denied device returns null without creating a queue, so sendInput has nothing to
        // deliver to it.
        if (d->openDenied)
            return nullptr;
        auto queue = std::make_shared<Queue>();
        d->queues.push_back(queue);
        // shared_from_this needs the bus to be owned by a shared_ptr.
        return std::make_unique<Handle>(shared_from_this(), d, queue);
    }
    return nullptr;
}

void VirtualHidBus::setChangeListener(std::function<void()> listener,
                                      std::function<void(const std::string& reason)> watchLost)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
    m_watchLost = std::move(watchLost);
}

void VirtualHidBus::stopWatching(const std::string& reason)
{
    std::function<void(const std::string&)> watchLost;
    {
        std::lock_guard lock(m_mutex);
        // Both callbacks are cleared under the mutex, and watchLost runs outside it, at most once
        // per setChangeListener call.
        watchLost = std::move(m_watchLost);
        m_watchLost = nullptr;
        m_listener = nullptr;
    }
    if (watchLost)
        watchLost(reason);
}

void VirtualHidBus::notify()
{
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        // The listener is copied and then called without the lock, so it may call back into the
        // bus, and the bus can replace it meanwhile.
        listener = m_listener;
    }
    if (listener)
        listener();
}

VirtualHidBackend::VirtualHidBackend(std::shared_ptr<VirtualHidBus> bus, Dispatcher& dispatcher)
    : m_bus(std::move(bus)), m_dispatcher(dispatcher), m_running(std::make_shared<std::atomic<bool>>(false))
{
}

VirtualHidBackend::~VirtualHidBackend()
{
    stop();
}

std::vector<DeviceInfo> VirtualHidBackend::enumerate()
{
    return m_bus->devices();
}

std::unique_ptr<HidHandle> VirtualHidBackend::open(const DeviceInfo& device)
{
    return m_bus->open(device);
}

bool VirtualHidBackend::accessDenied(const DeviceInfo& device)
{
    return m_bus->openDenied(device);
}

void VirtualHidBackend::start(std::function<void()> onChange,
                              std::function<void(const std::string& reason)> onWatchLost)
{
    *m_running = true;
    // The flag is shared with every posted closure. Closures still queued in the dispatcher after
    // stop see false and do nothing.
    auto running = m_running;
    Dispatcher& dispatcher = m_dispatcher;
    auto deliver = [&dispatcher, running, onChange] {
        dispatcher.post([running, onChange] {
            if (running->load())
                onChange();
        });
    };
    auto lost = [&dispatcher, running, onWatchLost](const std::string& reason) {
        dispatcher.post([running, onWatchLost, reason] {
            if (running->load() && onWatchLost)
                onWatchLost(reason);
        });
    };
    m_bus->setChangeListener(deliver, lost);
    // Posted rather than called, so onChange first runs on the dispatcher's thread like every
    // later change.
    deliver(); // the first scan, once the event loop runs
}

void VirtualHidBackend::stop()
{
    // The exchange makes stop act once, whether it is called directly or from the destructor.
    if (!m_running->exchange(false))
        return;
    m_bus->setChangeListener(nullptr);
}

} // namespace hid
