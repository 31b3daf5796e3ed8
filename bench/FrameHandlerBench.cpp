// One streamed frame through the main window's handler (payloads of 41, 96, 696 and 749 bytes): decoding, the
// frame's steps and the grid's cell states, without painting; the time column is the time per frame.
#include "BenchFrames.h"
#include "MainUnit.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "support/ManualDispatcher.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_FrameHandler(benchmark::State& state)
{
    // Frames of the circling touch, so that states and numbers change from frame to frame.
    const BenchLayout b = MakeBenchLayout(static_cast<int>(state.range(0)), 64, 4);
    const auto& frames = b.frames;

    ManualDispatcher dispatcher;
    CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(std::make_shared<hid::VirtualHidBus>(), dispatcher),
                    dispatcher);
    TZRC774MainForm& form = *ZRC774MainForm;
    form.resize(1230, 860);
    form.FormResize(&form);
    form.FStreamSnapshot = b.snapshot;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t>& f = frames[i++ % frames.size()];
        form.ZRC664Device1Streaming(static_cast<std::uint16_t>(f.size()), 1, f.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(b.name);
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
