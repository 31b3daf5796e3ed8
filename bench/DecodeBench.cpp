// Decoding one streamed frame into the frame decoder's state (payloads of 41, 96, 696 and 749 bytes); the
// time column is the time per frame.
#include "BenchFrames.h"
#include "FrameDecoder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_DecodeFrame(benchmark::State& state)
{
    // A frame with a touch and the channels under it busy, as the circling script plays it.
    const BenchLayout b = MakeBenchLayout(static_cast<int>(state.range(0)), 1, 30);
    const std::vector<std::uint8_t>& frame = b.frames.front();
    FrameDecoder decoder;
    for (auto _ : state) {
        const FrameDecodeResult& r = decoder.DecodeFrame(frame.data(), frame.size(), b.snapshot, false, false);
        benchmark::DoNotOptimize(&r);
        benchmark::DoNotOptimize(decoder.UpdateStatus());
        benchmark::ClobberMemory();
    }
    state.SetLabel(b.name);
}

} // namespace

BENCHMARK(BM_DecodeFrame)->DenseRange(0, 3);
BENCHMARK_MAIN();
