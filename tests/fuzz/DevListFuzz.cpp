// Fuzz target: the device list's report path. A stream (long or short, of any frame length) is set up as a
// start would leave it, then arbitrary reports of any length are handed to the data handler.
//
// Input: flags (bit 0 long stream, 1 raw mode, 2 just stopped, 3 just fixed, 4 reports from a device that is
// not listed, 5 streaming off), the long-stream frame length (2 bytes), the tool ID of the stream, the
// expected counter; then reports, each a length byte and that many bytes (report byte 1 on).
#include "devicelink/KelvraDevList.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "fuzz/FuzzInput.h"
#include "support/ManualDispatcher.h"

#include <algorithm>
#include <memory>

namespace {

class SilentPeer : public hid::VirtualDevicePeer {
public:
    void onOutputReport(const std::uint8_t*, std::size_t) override {}
};

// One listed dongle on a virtual bus, kept for the whole run (its reading thread idles).
struct Rig {
    ManualDispatcher dispatcher;
    std::shared_ptr<hid::VirtualHidBus> bus = std::make_shared<hid::VirtualHidBus>();
    std::shared_ptr<SilentPeer> peer = std::make_shared<SilentPeer>();
    std::unique_ptr<TKelvraDevList> list;
    hid::HidDevice* dongle = nullptr;
    volatile std::uint32_t sink = 0;

    Rig()
    {
        hid::DeviceInfo info;
        info.vendorId = KelvraVendorID;
        info.productId = 0x0102;
        bus->plug(info, peer);
        list = std::make_unique<TKelvraDevList>(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
        list->Activate();
        dispatcher.pump();
        dongle = list->HidDevices().Objects.at(0);
        // Every byte a handler is given is read, so a size past the data is caught.
        const auto consume = [this](std::uint16_t size, std::uint8_t, const std::uint8_t* data) {
            std::uint32_t sum = 0;
            for (std::uint16_t i = 0; i < size; ++i)
                sum += data[i];
            sink = sink + sum;
        };
        list->OnStreaming = consume;
        list->OnDeviceData = consume;
        list->OnStreamingError = [this](std::uint16_t code) { sink = sink + code; };
        list->OnStreamingDataMissed = [this](std::uint8_t id) { sink = sink + id; };
    }

    ~Rig()
    {
        list.reset(); // joins the reading thread while the dispatcher still exists
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig& r = keptForTheRun<Rig>();
    TKelvraDevList& list = *r.list;
    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    const std::uint16_t length = in.word();
    const int toolId = in.byte() & 0x0F;
    const int counter = in.byte();

    // As a start leaves it (the command component's part), with the values the input chose.
    list.RawStream = (flags & 0x02) != 0;
    list.JustStopped = (flags & 0x04) != 0;
    list.JustFixed = (flags & 0x08) != 0;
    list.SetIsStreaming((flags & 0x20) == 0);
    for (int i = 0; i < 16; ++i)
        list.SetStreamingDevice(i, nullptr);
    list.SetStreamingNumberOfDevices(1);
    list.SetStreamingDevice(0, r.dongle);
    list.SetStreamingDeviceID(0, toolId);
    list.StreamingCounter().DevID = {toolId};
    list.StreamingCounter().Counter = {counter};
    list.DoLongStream = (flags & 0x01) != 0;
    list.LongStreamingLength = length;
    list.LongStreamingSetupPackets = 0;
    list.LongStreamingPackets = std::max(0, (length + 31) / 32 - 1);
    list.ResetJoining();

    hid::HidDevice* from = (flags & 0x10) != 0 ? nullptr : r.dongle;
    while (!in.empty()) {
        const std::size_t n = in.byte();
        const std::vector<std::uint8_t> report = in.bytes(n);
        // An exact-size copy, so the handler cannot read past the report unnoticed.
        auto copy = std::make_unique<std::uint8_t[]>(report.size());
        std::copy(report.begin(), report.end(), copy.get());
        list.CallOnDataEvent(from, 0, copy.get(), static_cast<std::uint16_t>(report.size()));
    }
    return 0;
}
