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
    bool gone = false;
    while (!m_stop.load() && !gone) {
        std::vector<std::vector<std::uint8_t>> batch;
        int n = m_reader->read(buf.data(), buf.size(), wait);
        // The reports already waiting go along in the same hand-over: a busy GUI thread then costs one
        // wake-up for many reports instead of one each, and a fast stream does not overrun the queue.
        while (n > 0) {
            // Short reads are padded to the report length, as the platform hands out whole reports.
            std::vector<std::uint8_t>& report = batch.emplace_back(buf.begin(), buf.end());
            std::fill(report.begin() + n, report.end(), 0);
            if (batch.size() >= kMaxBatch)
                break;
            n = m_reader->read(buf.data(), buf.size(), 0);
        }
        gone = n < 0; // the device is gone; the removal arrives as a device change
        if (gone && !m_stop.load())
            m_controller.deviceGone();
        if (batch.empty())
            continue;
        m_controller.m_dispatcher.runAndWait(
            [this, alive = m_alive, batch = std::move(batch)] {
                // A handler may end this device (a nested event loop handling its removal): stop there.
                for (const auto& report : batch) {
                    if (!alive->load())
                        return;
                    m_controller.deliver(this, report);
                }
            },
            m_stop);
    }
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
