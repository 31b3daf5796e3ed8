// The channel grid's cell rules: a cell's display state from its channel's bits, and the numbers it shows.
#pragma once

#include "StreamLayout.h"

#include <cstdint>

// Display state of one grid cell.
enum TRecourceStatus : std::uint8_t { rsNone, rsProx, rsTouch, rsDis, rsClick };

// The state streams of the frame's layout: P, T and C.
struct GridStreams {
    bool ProxActive = false;
    bool TouchActive = false;
    bool ClickActive = false;
};

// One channel as the grid step sees it.
struct GridCellBits {
    bool Prox = false;     // FProxBools
    bool Touch = false;    // FTouchBools
    bool Snap = false;     // FClickBools
    bool Disabled = false; // the channel set-up window's GridDisabled
    bool Inside = false;   // inside TotalTxs x TotalRxs
};

// The grid step's state of a cell that was Current. With all three streams snap wins over touch over
// proximity; a disabled channel is always rsDis; a cell outside the total area keeps its state.
TRecourceStatus CellState(TRecourceStatus Current, const GridStreams& Streams, const GridCellBits& Cell);

// Without any grid stream (and no finished compensation read) a cell inside the total area falls back to
// rsNone; every other cell keeps its state.
TRecourceStatus IdleCellState(TRecourceStatus Current, bool Inside);

// The grid step runs for a frame while a state or value stream is in the layout, or a compensation read
// has just finished.
bool GridStepRuns(const TStreamLayout& Layout, bool PCCReadDone);
// The processing timer puts the grid on screen while a grid stream is in the layout, or once when asked.
bool GridShownOnTick(const TStreamLayout& Layout, bool GridUpdate);

// What decides a cell's texts. PrintText is false for a disabled cell.
struct CellTextFlags {
    bool PrintText = false;
    bool LoadingSettings = false; // no texts at all
    bool DeltaOnly = false;       // count minus LTA instead of both
    bool CSActive = false;
    bool LTAActive = false;
};

// The numbers a cell shows: the count at the count row, the LTA at the LTA row, or (delta only) the
// signed difference at the difference row.
struct CellTexts {
    bool ShowCount = false;
    bool ShowLTA = false;
    bool ShowDelta = false;
    int Count = 0;
    int LTA = 0;
    int Delta = 0;
};
CellTexts CellTextValues(std::uint16_t Count, std::uint16_t LTA, const CellTextFlags& Flags);

// Where a cell's texts go, from the cell's top-left corner, for a state image of Width x Height: a
// quarter of the width across; a sixth (count), a half (LTA) and a third (difference) of the height down.
// Halves round to even.
struct CellTextOffsets {
    int X = 0;
    int CountY = 0;
    int LTAY = 0;
    int DeltaY = 0;
};
CellTextOffsets CellTextPositions(int Width, int Height);
