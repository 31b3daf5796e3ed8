// One streamed frame through the main window's handler (payloads of 41, 96, 696 and 749 bytes): decoding, the
// frame's steps and the grid's cell states, without painting; the time column is the time per frame.
#include "MainUnit.h"
#include "StreamLayout.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "simulator/SimulatedChip.h"
#include "support/ManualDispatcher.h"

#include <QApplication>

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

void BM_FrameHandler(benchmark::State& state)
{
    const LayoutChoice c = layoutChoice(static_cast<int>(state.range(0)));
    TStreamLayout layout;
    auto bytes = std::make_unique<TKvrByteArray>();
    ComputeStreamLayout(c.choice, c.requests, 15, 10, 5, c.rgb, layout, *bytes);

    const sim::ChipGeometry geometry{15, 10, 5};
    const std::vector<std::uint8_t> setup(bytes->begin(), bytes->begin() + layout.StreamLength);
    const sim::StreamLayout chipLayout = sim::parseStreamSetup(setup, layout.StreamLength, geometry);
    // Frames of the circling touch, so that states and numbers change from frame to frame.
    std::vector<std::vector<std::uint8_t>> frames;
    const sim::TouchScript script = sim::circlingTouchScript();
    for (int i = 0; i < 64; ++i) {
        std::vector<std::uint8_t> frame = {0x1F, 0x00, 0xFF};
        const std::vector<std::uint8_t> payload = sim::encodeFrame(script.at(static_cast<std::uint64_t>(i * 4), geometry),
                                                                   chipLayout, geometry);
        frame.insert(frame.end(), payload.begin(), payload.end());
        frames.push_back(std::move(frame));
    }

    ManualDispatcher dispatcher;
    CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(std::make_shared<hid::VirtualHidBus>(), dispatcher),
                    dispatcher);
    TZRC774MainForm& form = *ZRC774MainForm;
    form.resize(1230, 860);
    form.FormResize(&form);
    form.FStreamSnapshot = TakeFrameLayoutSnapshot(layout, 15, 10, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t>& f = frames[i++ % frames.size()];
        form.ZRC664Device1Streaming(static_cast<std::uint16_t>(f.size()), 1, f.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(c.name) + ", " + std::to_string(layout.StreamLength) + " bytes");
    DestroyWindowSet();
}

} // namespace

BENCHMARK(BM_FrameHandler)->DenseRange(0, 3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
