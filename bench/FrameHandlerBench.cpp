// One streamed frame through the main window's handler (payloads of 41, 96, 696 and 749 bytes): decoding, the
// frame's steps and the grid's cell states, without painting; then the same with the snap filter on and five
// touches drawn into the XY bitmap in each drawing mode. The time column is the time per frame.
#include "BenchFrames.h"
#include "MainUnit.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "support/ManualDispatcher.h"
#include "windows/XYDrawUnit.h"


#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The window set for one benchmark, the main window sized and streaming with the layout of b.
class BenchWindows {
public:
    explicit BenchWindows(const BenchLayout& b)
    {
        CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(std::make_shared<hid::VirtualHidBus>(), m_dispatcher),
                        m_dispatcher);
        TZRC774MainForm& form = *ZRC774MainForm;
        form.resize(1230, 860);
        form.FormResize(&form);
        form.FStreamSnapshot = b.snapshot;
    }
    ~BenchWindows() { DestroyWindowSet(); }
    BenchWindows(const BenchWindows&) = delete;
    BenchWindows& operator=(const BenchWindows&) = delete;

    // The frames one after the other through the frame handler, once per iteration.
    static void run(benchmark::State& state, const BenchLayout& b)
    {
        std::size_t i = 0;
        for (auto _ : state) {
            const std::vector<std::uint8_t>& f = b.frames[i++ % b.frames.size()];
            ZRC774MainForm->ZRC664Device1Streaming(static_cast<std::uint16_t>(f.size()), 1, f.data());
            benchmark::ClobberMemory();
        }
    }

private:
    ManualDispatcher m_dispatcher;
};

void BM_FrameHandler(benchmark::State& state)
{
    // Frames of the circling touch, so that states and numbers change from frame to frame.
    const BenchLayout b = MakeBenchLayout(static_cast<int>(state.range(0)), 64, 4);
    const BenchWindows windows(b);
    BenchWindows::run(state, b);
    state.SetLabel(b.name);
}

// Five touches going round the trackpad one behind the other, their strengths rising and falling.
sim::TouchScript FiveTouchScript()
{
    sim::TouchScript script;
    script.generator = [](std::uint64_t step, const sim::ChipGeometry& g) {
        sim::FrameContent f;
        const double spanX = (g.rxs - 1) * 256.0;
        const double spanY = (g.txs - 1) * 256.0;
        for (int k = 0; k < 5; ++k) {
            const double angle = 2.0 * std::numbers::pi * (static_cast<double>(step % 240) / 240.0 + k / 5.0);
            const auto x = static_cast<std::uint16_t>(std::lrint(spanX / 2 + 0.4 * spanX * std::cos(angle)));
            const auto y = static_cast<std::uint16_t>(std::lrint(spanY / 2 + 0.4 * spanY * std::sin(angle)));
            const auto ts = static_cast<std::uint16_t>(std::lrint(200 + 80 * std::sin(3 * angle)));
            f.touches.push_back({static_cast<std::uint8_t>(k + 1), x, y, ts});
        }
        return f;
    };
    return script;
}

// The default layout (XY, prox and touch blocks) with five touches, the snap filter on and the XY window's
// drawing in mode state.range(0), at the window's first size; strength fading on in the indicator mode.
void BM_FrameHandlerXY(benchmark::State& state)
{
    const sim::TouchScript script = FiveTouchScript();
    const BenchLayout b = MakeBenchLayout(1, 240, 1, &script);
    const BenchWindows windows(b);
    TZRC774MainForm& form = *ZRC774MainForm;
    form.FTrackTxs = 15;
    form.FTrackRxs = 10;
    const int mode = static_cast<int>(state.range(0));
    XYDrawForm->DisplayRadio->setItemIndex(mode);
    XYDrawForm->StrengthCheck->setChecked(mode == 0);
    XYDrawForm->SnapSupEnCheck->setEnabled(true);
    XYDrawForm->SnapSupEnCheck->setChecked(true);
    form.FDoXYDraw = true;
    BenchWindows::run(state, b);
    const char* names[] = {"indicators, faded", "plot XY", "line draw"};
    state.SetLabel(std::string(names[mode]) + ", bitmap " + std::to_string(form.XYDrawBitmap.width()) + " x " +
                   std::to_string(form.XYDrawBitmap.height()));
}

} // namespace

BENCHMARK(BM_FrameHandler)->DenseRange(0, 3);
BENCHMARK(BM_FrameHandlerXY)->DenseRange(0, 2);
