// The scope's trace store: rings that show what shifting rows would show.
#include "ScopeTraceStore.h"

#include <algorithm>

namespace {
// Stride between traces in both flat arrays: trace n owns slots n * 5000 up to n * 5000 + 4999, so
// trace 3 starts at slot 15000.
constexpr std::size_t kWindow = ScopeTraceStore::kMaxNrChartPoints;
} // namespace

// Both arrays are allocated here once at 20 × 5000 zeroed doubles and never resized, which is why
// a slot that was never written reads as (0, 0).
ScopeTraceStore::ScopeTraceStore()
    : FDesChartX(kTraces * kWindow, 0.0), FDesChartY(kTraces * kWindow, 0.0)
{
}

void ScopeTraceStore::SetNrOfChartPoints(int Value)
{
    // Held to 0..5001, where 5001 is the "full" marker: setting 7000 stores 5001 and makes the
    // next AddXY shift, while a negative value becomes 0 and stops all stores.
    FNrOfChartPoints = std::clamp(Value, 0, kMaxNrChartPoints + 1);
}

std::size_t ScopeTraceStore::slot(int n, int index) const
{
    // Turns a point index into a ring slot. With head 4998, point 3 lands in slot (4998 + 3) %
    // 5000 = 1.
    const auto i = static_cast<std::size_t>((FHead[static_cast<std::size_t>(n)] + index) % kMaxNrChartPoints);
    return static_cast<std::size_t>(n) * kWindow + i;
}

void ScopeTraceStore::AddXY(int SeriesNr, double X, double Y)
{
    if (SeriesNr < 0 || SeriesNr >= kTraces)
        return;
    const auto n = static_cast<std::size_t>(SeriesNr);
    // Once FMaxPoints is set, every later store shifts, even after SetNrOfChartPoints has lowered
    // the level. Pinning the level to 5000 makes Count() - 1 = 4999 the newest point.
    if (FNrOfChartPoints > kMaxNrChartPoints || FMaxPoints) {
        FMaxPoints = true;
        FNrOfChartPoints = kMaxNrChartPoints;
        // Shifting every point one place towards the start is moving the ring's start one slot on; the
        // slot that was point 0 becomes the last point, which the store below overwrites.
        FHead[n] = (FHead[n] + 1) % kMaxNrChartPoints;
        FChanged[n] = FDirty[n] = true;
    }
    if (FNrOfChartPoints > 0) {
        // The point index comes from the shared fill level, not from this trace. If level 3 is the
        // first store to trace 5, that trace's points 0 and 1 stay (0, 0).
        const std::size_t s = slot(SeriesNr, FNrOfChartPoints - 1);
        FDesChartX[s] = X;
        FDesChartY[s] = Y;
        FChanged[n] = FDirty[n] = true;
        // Clearing the empty mark here lets an emptied trace show again from its next store
        // onward.
        FEmpty[n] = false;
    }
}

std::array<ScopeTraceStore::Run, 2> ScopeTraceStore::Points(int n) const
{
    std::array<Run, 2> runs{};
    const int count = PointCount(n);
    if (n < 0 || n >= kTraces || count == 0)
        return runs;
    const int head = FHead[static_cast<std::size_t>(n)];
    const std::size_t base = static_cast<std::size_t>(n) * kWindow;
    // The first run goes from head to the end of the ring and the second wraps to slot 0. With
    // head 4998 and count 5000, the runs hold 2 and 4998 points.
    const int first = std::min(count, kMaxNrChartPoints - head);
    runs[0] = {FDesChartX.data() + base + static_cast<std::size_t>(head),
               FDesChartY.data() + base + static_cast<std::size_t>(head), first};
    if (first < count)
        runs[1] = {FDesChartX.data() + base, FDesChartY.data() + base, count - first};
    return runs;
}

bool ScopeTraceStore::TakeDirty(int n)
{
    const auto i = static_cast<std::size_t>(n);
    const bool dirty = FDirty[i];
    // Reading and clearing together reports each change once, to whichever caller asks first.
    FDirty[i] = false;
    return dirty;
}

void ScopeTraceStore::EmptyTrace(int n)
{
    if (n < 0 || n >= kTraces)
        return;
    const auto i = static_cast<std::size_t>(n);
    std::fill_n(FDesChartX.begin() + static_cast<std::ptrdiff_t>(i * kWindow), kWindow, 0.0);
    std::fill_n(FDesChartY.begin() + static_cast<std::ptrdiff_t>(i * kWindow), kWindow, 0.0);
    // With its head back at 0 and its slots zeroed, the trace restarts like a fresh one. FChanged
    // stays set, and the shared fill level does not change.
    FHead[i] = 0;
    FEmpty[i] = true;
    FDirty[i] = true;
}
