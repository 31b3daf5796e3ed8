// The streaming layout, channel totals and touch maximum as they were sent with the last successful start.
#pragma once

#include "StreamLayout.h"

#include <algorithm>

// What the frames in flight were laid out with. Taken once each time streaming is started successfully,
// and only then, so a layout recomputed while frames still arrive never decodes them. A plain value;
// the main window owns the one it decodes with.
struct FrameLayoutSnapshot {
    TStreamLayout Layout;
    int TotalTxs = 0;
    int TotalRxs = 0;
    int MaxMultiTouches = 20;
};

// The snapshot of a layout and the values it was computed from, held as ComputeStreamLayout holds them
// (15 x 10 channels, 20 touches at most).
inline FrameLayoutSnapshot TakeFrameLayoutSnapshot(const TStreamLayout& layout, int totalTxs, int totalRxs,
                                                   int maxMultiTouches)
{
    FrameLayoutSnapshot s;
    s.Layout = layout;
    s.TotalTxs = std::clamp(totalTxs, 0, 15);
    s.TotalRxs = std::clamp(totalRxs, 0, 10);
    s.MaxMultiTouches = std::clamp(maxMultiTouches, 0, 20);
    return s;
}
