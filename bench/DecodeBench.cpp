// Decoding one streamed frame into the frame decoder's state (payloads of 41, 96, 696 and 749 bytes); the
// time column is the time per frame.
#include "FrameDecoder.h"
#include "StreamLayout.h"
#include "simulator/SimulatedChip.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct LayoutChoice {
    const char* name;
    TStreamChoice choice;
    TStreamRequests requests;
    bool rgb;
};

// 41: proximity mode (XY and PM); 96: the default choice; 696: with counts and LTAs; 749: with counts,
// LTAs, RGB, snap states and the event-mode PM block, every block at once.
LayoutChoice layoutChoice(int index)
{
    TStreamChoice all;
    all.CS = all.LTA = true;
    TStreamRequests pm;
    pm.DoPM = true;
    TStreamRequests every;
    every.DoClick = every.EventPM = true;
    switch (index) {
    case 0: return {"proximity mode", all, pm, false};
    case 1: return {"defaults", {}, {}, false};
    case 2: return {"counts and LTA", all, {}, false};
    default: return {"every block", all, every, true};
    }
}

void BM_DecodeFrame(benchmark::State& state)
{
    const LayoutChoice c = layoutChoice(static_cast<int>(state.range(0)));
    TStreamLayout layout;
    auto bytes = std::make_unique<TKvrByteArray>();
    ComputeStreamLayout(c.choice, c.requests, 15, 10, 5, c.rgb, layout, *bytes);
    const FrameLayoutSnapshot snapshot = TakeFrameLayoutSnapshot(layout, 15, 10, 5);

    const sim::ChipGeometry geometry{15, 10, 5};
    const std::vector<std::uint8_t> setup(bytes->begin(), bytes->begin() + layout.StreamLength);
    const sim::StreamLayout chipLayout = sim::parseStreamSetup(setup, layout.StreamLength, geometry);
    // A frame with a touch and the channels under it busy, as the circling script plays it.
    const sim::FrameContent content = sim::circlingTouchScript().at(30, geometry);
    std::vector<std::uint8_t> frame = {0x1F, 0x00, 0xFF};
    const std::vector<std::uint8_t> payload = sim::encodeFrame(content, chipLayout, geometry);
    frame.insert(frame.end(), payload.begin(), payload.end());

    FrameDecoder decoder;
    for (auto _ : state) {
        const FrameDecodeResult& r = decoder.DecodeFrame(frame.data(), frame.size(), snapshot, false, false);
        benchmark::DoNotOptimize(&r);
        benchmark::DoNotOptimize(decoder.UpdateStatus());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(c.name) + ", " + std::to_string(layout.StreamLength) + " bytes");
}

} // namespace

BENCHMARK(BM_DecodeFrame)->DenseRange(0, 3);
BENCHMARK_MAIN();
