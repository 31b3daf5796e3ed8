// The scope's trace store: twenty traces of up to 5000 points that share one fill level.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Holds, for each trace, the points that a row of 5000 values shifted one place towards the start at every
// store past the window would hold, without moving any: each trace is a ring whose start moves instead, so
// a store costs the same whether the window is full or not. The fill level is raised once per fed frame
// before that frame's points are stored, so all points of one frame share an index; a trace not stored in a
// frame is neither shifted nor written. Point slots never written hold (0, 0). Owned by the scope window;
// GUI thread only.
class ScopeTraceStore {
public:
    static constexpr int kTraces = 20;
    static constexpr int kMaxNrChartPoints = 5000;

    ScopeTraceStore();

    // The fill level. Above the window it means "full": it is held at one past the window, so that a long
    // run of frames that store nothing cannot overflow it; the next store then brings it back to the window.
    int NrOfChartPoints() const { return FNrOfChartPoints; }
    void SetNrOfChartPoints(int Value);
    void RaiseFillLevel()
    {
        if (FNrOfChartPoints <= kMaxNrChartPoints)
            ++FNrOfChartPoints;
    }
    // True from the first store made past the window on; never cleared.
    bool MaxPoints() const { return FMaxPoints; }
    // Points a chart series shows of a trace that is not empty: the fill level, at most the window.
    int Count() const { return FNrOfChartPoints < kMaxNrChartPoints ? FNrOfChartPoints : kMaxNrChartPoints; }

    // Stores (X, Y) as point Count() - 1 of trace SeriesNr, first shifting the trace by one when the window
    // is full. Nothing is stored at fill level 0 or for a trace number outside 0..19.
    void AddXY(int SeriesNr, double X, double Y);

    // The points of trace n in order, oldest first, as at most two runs of the ring.
    struct Run {
        const double* X = nullptr;
        const double* Y = nullptr;
        int Count = 0;
    };
    std::array<Run, 2> Points(int n) const;
    // Count() for a trace that holds points, 0 for an emptied one.
    int PointCount(int n) const { return FEmpty[static_cast<std::size_t>(n)] ? 0 : Count(); }

    // The trace has received a point at some time (it is handed to the chart from then on).
    bool Changed(int n) const { return FChanged[static_cast<std::size_t>(n)]; }
    // The trace received a point or was emptied since the last call; clears that mark.
    bool TakeDirty(int n);
    bool Dirty(int n) const { return FDirty[static_cast<std::size_t>(n)]; }
    // Empties trace n: its points are dropped and it shows nothing until it receives a point again.
    void EmptyTrace(int n);
    bool Empty(int n) const { return FEmpty[static_cast<std::size_t>(n)]; }

private:
    std::size_t slot(int n, int index) const;

    // FDesChartX[n * window + s] and FDesChartY: the rings, allocated once.
    std::vector<double> FDesChartX;
    std::vector<double> FDesChartY;
    std::array<int, kTraces> FHead{}; // ring slot of point 0 of each trace
    std::array<bool, kTraces> FChanged{};
    std::array<bool, kTraces> FDirty{};
    std::array<bool, kTraces> FEmpty{};
    int FNrOfChartPoints = 0;
    bool FMaxPoints = false;
};
