// The device controller's reading thread: reports that arrive together are handed over in order, and a
// device that a handler ends hears nothing more.
#include "devicelink/hid/HidDeviceController.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "support/ManualDispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

class SilentPeer : public hid::VirtualDevicePeer {
public:
    void onOutputReport(const std::uint8_t*, std::size_t) override {}
};

} // namespace

TEST(HidDeviceController, ReportsArrivingTogetherAreHandedOverInOrderUntilTheDeviceEnds)
{
    struct Case {
        const char* name;
        std::uint8_t endAt; // the handler destroys the device at this report (0: never)
        std::vector<std::uint8_t> delivered;
    };
    const Case cases[] = {
        {"all in order", 0, {1, 2, 3, 4, 5}},
        {"ended by the second report's handler", 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualDispatcher dispatcher;
        auto bus = std::make_shared<hid::VirtualHidBus>();
        auto peer = std::make_shared<SilentPeer>();
        hid::DeviceInfo info;
        const int id = bus->plug(info, peer);
        hid::HidDeviceController controller(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
        ASSERT_EQ(controller.enumerate(), 1);
        std::unique_ptr<hid::HidDevice> device = controller.checkOutByIndex(0);
        ASSERT_TRUE(device && device->isOpen());

        std::vector<std::uint8_t> delivered;
        controller.OnDeviceData = [&](hid::HidDevice*, std::uint8_t, const std::uint8_t* data, std::uint16_t) {
            delivered.push_back(data[0]);
            if (data[0] == c.endAt)
                device.reset(); // stops and joins the reading thread, which waits for this very hand-over
        };
        // Visible to the reader at one moment, so they wait in its queue together.
        const auto due = hid::VirtualHidBus::Clock::now() + std::chrono::milliseconds(30);
        for (std::uint8_t n = 1; n <= 5; ++n)
            bus->sendInput(id, {0, n}, due);
        dispatcher.pumpUntil([&] { return delivered.size() >= c.delivered.size(); });
        dispatcher.pumpFor(std::chrono::milliseconds(60));
        EXPECT_EQ(delivered, c.delivered);
    }
}
