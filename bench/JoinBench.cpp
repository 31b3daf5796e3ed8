// Joining one streamed frame from its reports in the device list (1, 3, 22 and 24 packets); the time
// column is the time per frame.
#include "support/DongleFixture.h"

#include <benchmark/benchmark.h>

namespace {

void BM_JoinFrame(benchmark::State& state)
{
    const int packets = static_cast<int>(state.range(0));
    // Payload length asked of the dongle: one packet gives 32 bytes, otherwise 32 per packet less
    // 3, so 3 packets give 93 and 24 give 765.
    const int length = packets == 1 ? 32 : packets * 32 - 3;
    DongleRig rig;
    auto dongle = rig.plug();
    rig.tool->SetCurrentDevice(0);
    std::uint32_t version = 0;
    rig.tool->GetUBFWVersion(version);
    rig.tool->SetLongStreamingLength(static_cast<std::uint16_t>(length));
    TKvrByteArray setup{};
    rig.tool->StartLongStreaming(setup);
    long long frames = 0;
    // Counts each joined frame the tool hands on, so the frames counter shows whether every
    // iteration produced one.
    rig.tool->OnStreaming = [&](std::uint16_t, std::uint8_t, const std::uint8_t* data) {
        benchmark::DoNotOptimize(data);
        ++frames;
    };
    hid::HidDevice* dev = rig.list->HidDevices().Objects[0];

    std::vector<std::array<std::uint8_t, 64>> reports(static_cast<std::size_t>(packets));
    for (int p = 0; p < packets; ++p) {
        auto& r = reports[static_cast<std::size_t>(p)];
        // Each packet is filled with its own index, so packets differ; byte 0 is 0x1F and byte 2
        // the packet's index.
        r.fill(static_cast<std::uint8_t>(p));
        r[0] = 0x1F;
        r[2] = static_cast<std::uint8_t>(p);
    }
    std::uint8_t counter = 0;
    for (auto _ : state) {
        for (auto& r : reports) {
            // Every packet of one frame carries the same counter, bumped once per frame below.
            r[1] = counter;
            rig.list->CallOnDataEvent(dev, 0, r.data(), 64);
        }
        ++counter;
    }
    state.counters["frames"] = static_cast<double>(frames);
}

} // namespace

BENCHMARK(BM_JoinFrame)->Arg(1)->Arg(3)->Arg(22)->Arg(24);
BENCHMARK_MAIN();
