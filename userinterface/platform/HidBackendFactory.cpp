// The program's choice of HID backend and the simulated dongle it plugs in.
#include "platform/HidBackendFactory.h"

#include "devicelink/KelvraDevList.h"
#include "devicelink/hid/HidapiBackend.h"
#include "simulator/DemoTouchScripts.h"
#include "simulator/SimulatedChip.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>

std::shared_ptr<sim::SimulatedDongle> createSimulatedDongle(std::shared_ptr<hid::VirtualHidBus> bus)
{
    sim::DongleIdentity identity;
    identity.vendorId = KelvraVendorID;
    identity.productId = 0x0102; // a UB844
    identity.product = "Simulated UB844";
    identity.serialNumber = "SIM0001";
    return sim::SimulatedDongle::create(std::move(bus), identity);
}

int simulatorReportRate()
{
    bool ok = false;
    const int rate = qEnvironmentVariableIntValue("ZRC7XX_SIMULATOR_RATE", &ok);
    // 8000 a second is the most a high-speed USB interrupt endpoint carries.
    return ok && rate > 0 ? std::min(rate, 8000) : 300;
}

SimulatorBackend::SimulatorBackend(hid::Dispatcher& dispatcher)
    : m_bus(std::make_shared<hid::VirtualHidBus>()),
      m_dongle(createSimulatedDongle(m_bus)),
      m_backend(std::make_unique<hid::VirtualHidBackend>(m_bus, dispatcher))
{
    // A chip with the moving-touch script behind it, streaming at a steady pace once the program starts it.
    // ZRC7XX_SIMULATOR_SCRIPT=wheel or keypad plays what the wheel or 12-key demo board would send.
    auto chip = std::make_shared<sim::SimulatedChip>();
    chip->setScript(sim::touchScriptNamed(qEnvironmentVariable("ZRC7XX_SIMULATOR_SCRIPT").toStdString()));
    m_dongle->attachChip(chip);
    m_dongle->setPacing(simulatorReportRate());
    // Plugged before the first scan, like a dongle that was already there when the program started.
    m_dongle->plug();
}

SimulatorBackend::~SimulatorBackend()
{
    m_backend.reset();
    m_dongle->unplug();
}

std::vector<hid::DeviceInfo> SimulatorBackend::enumerate()
{
    return m_backend->enumerate();
}

std::unique_ptr<hid::HidHandle> SimulatorBackend::open(const hid::DeviceInfo& device)
{
    return m_backend->open(device);
}

void SimulatorBackend::start(std::function<void()> onChange,
                             std::function<void(const std::string& reason)> onWatchLost)
{
    m_backend->start(std::move(onChange), std::move(onWatchLost));
}

void SimulatorBackend::stop()
{
    m_backend->stop();
}

bool simulatorRequested()
{
    return qEnvironmentVariableIsSet("ZRC7XX_SIMULATOR");
}

std::unique_ptr<hid::HidBackend> createHidBackend(hid::Dispatcher& dispatcher)
{
    if (simulatorRequested())
        return std::make_unique<SimulatorBackend>(dispatcher);
    return std::make_unique<hid::HidapiBackend>(dispatcher);
}
