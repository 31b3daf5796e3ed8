// The data log's row with every column ticked (touches, hover points, counts, LTAs, deltas and states of all
// 15 x 10 channels, the proximity-mode channel): formatting it into the reused buffer, and writing it with
// its time stamp and the flush to a file.
#include "DataLog.h"
#include "FrameDecoder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

LogChoice everyColumn()
{
    LogChoice c;
    c.XYInfo = c.X = c.Y = c.Strength = c.HoverX = c.HoverY = true;
    c.Counts = c.LTA = c.Delta = c.Prox = c.Touch = c.Snap = true;
    c.PMCount = c.PMLta = c.PMProx = true;
    for (auto& row : c.Channels)
        row.fill(true);
    return c;
}

// Values of the widths a stream gives: counts and LTAs of four and five digits, deltas of both signs.
FrameDecoder busyDecoder()
{
    FrameDecoder d;
    d.CurXYInfo = 0x12;
    for (int i = 1; i < FrameDecoder::kTouchEntries; ++i)
        d.FXYInfo[static_cast<std::size_t>(i)] = {1000 + 37 * i, 2000 + 41 * i, 150 + i, i};
    for (int t = 0; t < FrameDecoder::kTxs; ++t)
        for (int r = 0; r < FrameDecoder::kRxs; ++r) {
            const auto ti = static_cast<std::size_t>(t);
            const auto ri = static_cast<std::size_t>(r);
            d.FCurrentChs[ti][ri] = static_cast<std::uint16_t>(9000 + 137 * t + 11 * r);
            d.FLTAChs[ti][ri] = static_cast<std::uint16_t>(9500 + 29 * t - 7 * r);
            d.FProxBools[ti][ri] = (t + r) % 2 == 0;
            d.FTouchBools[ti][ri] = (t * r) % 3 == 0;
            d.FClickBools[ti][ri] = r == 9;
        }
    d.PMCurrentCh = 12345;
    d.PMLTACh = 12000;
    d.PMBool = true;
    return d;
}

void BM_LogRowFormat(benchmark::State& state)
{
    const LogRowFormatter format(everyColumn(), 5);
    const FrameDecoder d = busyDecoder();
    std::string row;
    row.reserve(format.MaxRowLength());
    const QTime stamp(9, 41, 7, 52);
    for (auto _ : state) {
        row.clear();
        format.AppendRow(row, stamp, 53, d, true);
        benchmark::DoNotOptimize(row.data());
    }
    state.counters["bytes"] = static_cast<double>(row.size());
}

void BM_LogRowWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    DataLog log;
    if (!log.Start(dir.filePath(QStringLiteral("bench.txt")), everyColumn(), 5)) {
        state.SkipWithError("the log did not start");
        return;
    }
    const FrameDecoder d = busyDecoder();
    for (auto _ : state)
        benchmark::DoNotOptimize(log.WriteRow(d, true));
    log.Stop();
}

} // namespace

BENCHMARK(BM_LogRowFormat);
BENCHMARK(BM_LogRowWrite);
BENCHMARK_MAIN();
