// Device controller and taken-out devices: enumeration, change reports and one reading thread per device.
#include "devicelink/hid/HidDeviceController.h"

#include <algorithm>

#include <pthread.h>
#include <signal.h>

namespace hid {

namespace {

// A signal handled on a reading thread would cut its wait short, and the HID library reports an interrupted
// wait as an error, the same as a device that is gone. Asynchronous signals therefore go to the other threads;
// faults stay deliverable here, so that a crash is still reported where it happens.
void blockAsynchronousSignals()
{
    sigset_t set;
    sigfillset(&set);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&set, fault);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace

HidDevice::HidDevice(HidDeviceController& controller, DeviceInfo info)
    : m_controller(controller), m_info(std::move(info))
{
}

HidDevice::~HidDevice()
{
    *m_alive = false;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool HidDevice::flushQueue()
{
    return m_command && m_command->flush();
}

bool HidDevice::writeReport(const std::uint8_t* data, std::size_t length)
{
    return m_command && m_command->write(data, length);
}

int HidDevice::readReport(std::uint8_t* buf, std::size_t length, int timeoutMs)
{
    if (!m_command)
        return -1;
    return m_command->read(buf, length, timeoutMs);
}

void HidDevice::startReading()
{
    if (!m_reader)
        return;
    m_thread = std::thread([this] { readLoop(); });
}

void HidDevice::readLoop()
{
    blockAsynchronousSignals();
    std::vector<std::uint8_t> buf(std::max<std::size_t>(m_info.inputReportLength, 2));
    const int wait = std::max(1, m_controller.DevThreadSleepTime);
    while (!m_stop.load()) {
        const int n = m_reader->read(buf.data(), buf.size(), wait);
        if (n < 0) {
            // The device is gone; the removal arrives as a device change.
            if (!m_stop.load())
                m_controller.deviceGone();
            return;
        }
        if (n == 0)
            continue;
        // Short reads are padded to the report length, as the platform hands out whole reports.
        std::vector<std::uint8_t> report(buf.begin(), buf.end());
        std::fill(report.begin() + n, report.end(), 0);
        queueReport(std::move(report));
    }
}

void HidDevice::queueReport(std::vector<std::uint8_t> report)
{
    bool post = false;
    {
        std::lock_guard lock(m_queue->mutex);
        // Full: the newest is dropped, as the node drops it, and the frame counter's gap tells the list.
        if (m_queue->reports.size() >= kMaxQueuedReports) {
            ++m_queue->dropped;
            return;
        }
        m_queue->reports.push_back(std::move(report));
        m_queue->peak = std::max(m_queue->peak, m_queue->reports.size());
        // One queued call carries every report waiting when it runs.
        post = !m_queue->handOverPosted;
        m_queue->handOverPosted = true;
    }
    if (post)
        m_controller.m_dispatcher.post([this, alive = m_alive, queue = m_queue] {
            if (alive->load())
                handOver();
        });
}

void HidDevice::handOver()
{
    {
        std::lock_guard lock(m_queue->mutex);
        for (auto& report : m_queue->reports)
            m_handing.push_back(std::move(report));
        m_queue->reports.clear();
        m_queue->handOverPosted = false;
    }
    const std::shared_ptr<std::atomic<bool>> alive = m_alive;
    while (alive->load() && !m_handing.empty()) {
        const std::vector<std::uint8_t> report = std::move(m_handing.front());
        m_handing.pop_front();
        // A handler may end this device: nothing of it is touched after that.
        m_controller.deliver(this, report);
    }
}

std::size_t HidDevice::reportsOnTheirWay() const
{
    std::size_t queued = 0;
    {
        std::lock_guard lock(m_queue->mutex);
        queued = m_queue->reports.size();
    }
    return queued + m_handing.size() + 1 + kNodeReports;
}

std::size_t HidDevice::queuePeak() const
{
    std::lock_guard lock(m_queue->mutex);
    return m_queue->peak;
}

long long HidDevice::queueDropped() const
{
    std::lock_guard lock(m_queue->mutex);
    return m_queue->dropped;
}

HidDeviceController::HidDeviceController(std::unique_ptr<HidBackend> backend, Dispatcher& dispatcher)
    : m_backend(std::move(backend)), m_dispatcher(dispatcher), m_alive(std::make_shared<std::atomic<bool>>(true))
{
    auto alive = m_alive;
    m_backend->start(
        [this, alive] {
            if (alive->load())
                checkForChanges();
        },
        [this, alive](const std::string& reason) {
            if (!alive->load())
                return;
            m_hotPlugLost = true;
            if (OnHotPlugLost)
                OnHotPlugLost(reason);
        });
}

HidDeviceController::~HidDeviceController()
{
    *m_alive = false;
    m_backend->stop();
}

void HidDeviceController::deliver(HidDevice* device, const std::vector<std::uint8_t>& report)
{
    if (OnDeviceData && report.size() >= 1)
        OnDeviceData(device, report[0], report.data() + 1, static_cast<std::uint16_t>(report.size() - 1));
}

void HidDeviceController::deviceGone()
{
    m_dispatcher.post([this, alive = m_alive] {
        // Without the hot-plug watch nothing else would notice the removal.
        if (alive->load() && m_hotPlugLost)
            checkForChanges();
    });
}

int HidDeviceController::enumerate()
{
    m_lastEnumeration = m_backend->enumerate();
    int offered = 0;
    for (int i = 0; i < static_cast<int>(m_lastEnumeration.size()); ++i) {
        ++offered;
        if (OnEnumerate && !OnEnumerate(m_lastEnumeration[static_cast<std::size_t>(i)], i))
            break;
    }
    return offered;
}

std::unique_ptr<HidDevice> HidDeviceController::checkOutByIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_lastEnumeration.size()))
        return nullptr;
    const DeviceInfo& info = m_lastEnumeration[static_cast<std::size_t>(index)];
    std::unique_ptr<HidDevice> device(new HidDevice(*this, info));
    if (!OpenFilter || OpenFilter(info.vendorId, info.productId)) {
        if (!openHandles(*device))
            device->m_accessDenied = m_backend->accessDenied(info);
        device->startReading();
    }
    return device;
}

bool HidDeviceController::openHandles(HidDevice& device)
{
    device.m_command = m_backend->open(device.m_info);
    if (device.m_command)
        device.m_reader = m_backend->open(device.m_info);
    if (!device.m_reader)
        device.m_command.reset();
    return device.m_reader != nullptr;
}

bool HidDeviceController::retryOpen(HidDevice& device)
{
    if (device.isOpen() || !device.m_accessDenied)
        return device.isOpen();
    if (!openHandles(device))
        return false; // still refused: it stays closed and is tried again at the next scan
    device.m_accessDenied = false;
    device.startReading();
    return true;
}

void HidDeviceController::checkForChanges()
{
    const std::vector<DeviceInfo> present = m_backend->enumerate();
    std::vector<std::string> now;
    now.reserve(present.size());
    for (const DeviceInfo& d : present) {
        now.push_back(d.identity());
        if (OnArrival && std::find(m_known.begin(), m_known.end(), now.back()) == m_known.end())
            OnArrival(d);
    }
    m_known = std::move(now);
    if (OnDeviceChange)
        OnDeviceChange();
}

} // namespace hid
