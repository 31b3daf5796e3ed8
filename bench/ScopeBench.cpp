// The scope and bar graph's share of a frame (feeding ten slots with counts and LTAs, and the thirty bar
// numbers), and one scope timer tick that hands 20 full traces of 5000 points to the chart and repaints it.
#include "BenchFrames.h"
#include "MainUnit.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "support/ManualDispatcher.h"
#include "windows/ScopeUnit.h"

#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The window set with one frame of counts and LTAs decoded, all twenty scope boxes ticked.
struct ScopeBenchRig {
    ManualDispatcher dispatcher;
    BenchLayout layout = MakeBenchLayout(2, 64, 4);

    ScopeBenchRig()
    {
        CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(std::make_shared<hid::VirtualHidBus>(), dispatcher),
                        dispatcher);
        ZRC774MainForm->FStreamSnapshot = layout.snapshot;
        for (QCheckBox* box : ScopeForm->FLTAChs)
            box->setChecked(true);
        frame(0);
    }
    ~ScopeBenchRig() { DestroyWindowSet(); }

    void frame(std::size_t i)
    {
        const std::vector<std::uint8_t>& f = layout.frames[i % layout.frames.size()];
        ZRC774MainForm->ZRC664Device1Streaming(static_cast<std::uint16_t>(f.size()), 1, f.data());
    }
};

void BM_FeedScopeChannels(benchmark::State& state)
{
    ScopeBenchRig rig;
    TZRC774MainForm& form = *ZRC774MainForm;
    for (auto _ : state) {
        form.FeedScopeChannels();
        benchmark::ClobberMemory();
    }
    state.SetLabel("ten slots, counts and LTAs");
}

void BM_UpdateBarLabels(benchmark::State& state)
{
    ScopeBenchRig rig;
    TZRC774MainForm& form = *ZRC774MainForm;
    std::size_t i = 0;
    for (auto _ : state) {
        // A new frame each time, so that the numbers change as they do while streaming.
        state.PauseTiming();
        rig.frame(++i);
        state.ResumeTiming();
        form.UpdateBarLabels();
    }
}

void BM_ScopeTick(benchmark::State& state)
{
    ScopeBenchRig rig;
    TZRC774MainForm& form = *ZRC774MainForm;
    TScopeForm& scope = *ScopeForm;
    scope.show();
    form.FIsStreaming = true; // ticks work only while streaming
    for (int f = 0; f < 6000; ++f)
        form.FeedScopeChannels();
    for (auto _ : state) {
        // A tick's worth of frames (100 at 1000 frames a second), so every trace has changed.
        state.PauseTiming();
        for (int f = 0; f < 100; ++f)
            form.FeedScopeChannels();
        state.ResumeTiming();
        scope.UpdateTimerTimer(scope.UpdateTimer);
        scope.ScopeGraph->replot(QCustomPlot::rpImmediateRefresh);
    }
    state.SetLabel("20 traces of 5000 points, hand-over and repaint");
    form.FIsStreaming = false;
}

} // namespace

BENCHMARK(BM_FeedScopeChannels);
BENCHMARK(BM_UpdateBarLabels);
BENCHMARK(BM_ScopeTick)->Unit(benchmark::kMillisecond);
