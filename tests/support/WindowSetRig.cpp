// The window test rig.
#include "support/WindowSetRig.h"

#include "WindowSet.h"
#include "platform/HidBackendFactory.h"

#include <QTest>
#include <QWidget>

namespace {

// Without productId the default simulated dongle is returned unchanged. With one, a second dongle
// is created on the same bus, with the default's identity except for the product ID.
std::shared_ptr<sim::SimulatedDongle> makeDongle(const std::shared_ptr<hid::VirtualHidBus>& bus,
                                                 std::optional<std::uint16_t> productId)
{
    std::shared_ptr<sim::SimulatedDongle> dongle = createSimulatedDongle(bus);
    if (!productId)
        return dongle;
    sim::DongleIdentity identity = dongle->identity();
    identity.productId = *productId;
    return sim::SimulatedDongle::create(bus, identity);
}

} // namespace

// Members are built in declaration order, so bus exists before dongle's initializer uses it. The
// data folder, monitors and dialog service are in place before the windows can be created.
WindowSetRig::WindowSetRig(bool plugged, std::optional<std::uint16_t> productId)
    : dongle(makeDongle(bus, productId))
{
    if (plugged)
        dongle->plug();
}

// The windows go before the dongle leaves the bus. The members are then destroyed in reverse
// order, so the dialog service and the environment variables are restored last.
WindowSetRig::~WindowSetRig()
{
    destroy();
    dongle->unplug();
}

void WindowSetRig::create()
{
    if (m_created)
        return;
    m_created = true;
    // The backend shares the rig's bus and dispatcher, so the windows see the dongle plugged into
    // that bus.
    CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
}

void WindowSetRig::destroy()
{
    if (!m_created)
        return;
    m_created = false;
    DestroyWindowSet();
}

bool WindowSetRig::activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    // Waits up to 2 s for the window to become active.
    return QTest::qWaitForWindowActive(window, 2000);
}

bool WindowSetRig::waitFor(const std::function<bool()>& pred)
{
    return QTest::qWaitFor(pred, 5000);
}
