// The virtual bus's input side, which the tests and the soak stand on: each open handle keeps what a hidraw
// node keeps, and no more.
#include "devicelink/hid/VirtualHidBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

class SilentPeer : public hid::VirtualDevicePeer {
public:
    void onOutputReport(const std::uint8_t*, std::size_t) override {}
};

// The second bytes of every report the handle gives now, in order.
std::vector<int> drain(hid::HidHandle& handle)
{
    std::vector<int> out;
    std::uint8_t buf[2] = {};
    while (handle.read(buf, sizeof buf, 0) > 0)
        out.push_back(buf[1]);
    return out;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int n = from; n <= to; ++n)
        out.push_back(n);
    return out;
}

} // namespace

TEST(VirtualHidBus, AFullHandleDropsWhatArrivesAndKeepsTheOlderReports)
{
    using Clock = hid::VirtualHidBus::Clock;
    struct Case {
        const char* name;
        int readAfter;     // one read after this many reports are sent (0: none)
        int flushAfter;    // a flush after this many (0: none)
        int lateFrom;      // the reports from this one on arrive 20 ms after they are sent (0: none)
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"nobody reads", 0, 0, 0, range(1, 64)},
        {"one read makes room for one", 64, 0, 0, range(2, 65)},
        {"a flush makes room", 0, 64, 0, range(65, 80)},
        {"reports arriving later find it as full as it is then", 0, 0, 41, range(1, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bus = std::make_shared<hid::VirtualHidBus>();
        hid::DeviceInfo info;
        info.inputReportLength = 2;
        auto peer = std::make_shared<SilentPeer>();
        const int id = bus->plug(info, peer);
        auto handle = bus->open(bus->devices().at(0));
        ASSERT_TRUE(handle);
        const auto late = Clock::now() + std::chrono::milliseconds(20);
        for (int n = 1; n <= 80; ++n) {
            bus->sendInput(id, {0, static_cast<std::uint8_t>(n)},
                           c.lateFrom != 0 && n >= c.lateFrom ? late : Clock::time_point{});
            if (n == c.readAfter) {
                std::uint8_t buf[2] = {};
                ASSERT_EQ(handle->read(buf, sizeof buf, 0), 2);
                EXPECT_EQ(buf[1], 1) << "the oldest comes first";
            }
            if (n == c.flushAfter) {
                ASSERT_TRUE(handle->flush());
            }
        }
        // Arrival is a matter of time on this bus, not of another thread.
        std::this_thread::sleep_until(late);
        EXPECT_EQ(bus->pendingInput(id), c.kept.size());
        EXPECT_EQ(drain(*handle), c.kept);
    }
}
