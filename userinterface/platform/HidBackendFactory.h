// Chooses the program's HID backend: the simulated dongle when ZRC7XX_SIMULATOR is set, else the real dongles.
#pragma once

#include "devicelink/hid/Dispatcher.h"
#include "devicelink/hid/HidBackend.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "simulator/SimulatedDongle.h"

#include <memory>

// The simulated dongle the program plugs in: vendor KelvraVendorID, product $0102 (a UB844),
// "Simulated UB844", serial "SIM0001". Not plugged yet.
std::shared_ptr<sim::SimulatedDongle> createSimulatedDongle(std::shared_ptr<hid::VirtualHidBus> bus);

// A virtual backend that owns its bus and the simulated dongle on it, so the simulator lives exactly as long
// as the backend. Created and used on the GUI thread, like every backend.
class SimulatorBackend : public hid::HidBackend {
public:
    explicit SimulatorBackend(hid::Dispatcher& dispatcher);
    ~SimulatorBackend() override;

    std::vector<hid::DeviceInfo> enumerate() override;
    std::unique_ptr<hid::HidHandle> open(const hid::DeviceInfo& device) override;
    void start(std::function<void()> onChange, std::function<void(const std::string& reason)> onWatchLost) override;
    void stop() override;

    const std::shared_ptr<hid::VirtualHidBus>& bus() const { return m_bus; }
    const std::shared_ptr<sim::SimulatedDongle>& dongle() const { return m_dongle; }

private:
    std::shared_ptr<hid::VirtualHidBus> m_bus;
    std::shared_ptr<sim::SimulatedDongle> m_dongle;
    std::unique_ptr<hid::VirtualHidBackend> m_backend; // declared last: stops before the dongle goes
};

// Streamed reports a second of the simulated dongle: ZRC7XX_SIMULATOR_RATE (1 to 8000), else 300.
int simulatorReportRate();

// True when the environment asks for the simulator.
bool simulatorRequested();

// The simulator's backend when simulatorRequested(), else the hidapi backend. dispatcher must outlive it.
std::unique_ptr<hid::HidBackend> createHidBackend(hid::Dispatcher& dispatcher);
