// The channel grid's cell state and text rules.
#include "GridCellRules.h"

#include <cmath>

TRecourceStatus CellState(TRecourceStatus Current, const GridStreams& Streams, const GridCellBits& Cell)
{
    // A cell outside the total area keeps Current; only the disabled rule below can change it.
    TRecourceStatus s = Current;
    if (Cell.Inside) {
        const bool p = Streams.ProxActive;
        const bool t = Streams.TouchActive;
        if (p && t) // the snap bit counts here even without the click stream
            s = Cell.Touch ? rsTouch : Cell.Prox ? rsProx : Cell.Snap ? rsClick : rsNone;
        else if (t)
            s = Cell.Touch ? rsTouch : rsNone;
        else if (p)
            s = Cell.Prox ? rsProx : rsNone;
        // The click stream lets a snap win over everything; with neither P nor T, a cell without a
        // snap is rsNone.
        if (Streams.ClickActive) {
            if (Cell.Snap)
                s = rsClick;
            else if (!p && !t)
                s = rsNone;
        }
    }
    // Applied last, so it holds inside or outside the area and whatever the streams say.
    if (Cell.Disabled)
        s = rsDis;
    return s;
}

TRecourceStatus IdleCellState(TRecourceStatus Current, bool Inside)
{
    return Inside ? rsNone : Current;
}

bool GridStepRuns(const TStreamLayout& Layout, bool PCCReadDone)
{
    return Layout.ProxActive || Layout.TouchActive || Layout.ClickActive || Layout.CSActive || Layout.LTAActive ||
           PCCReadDone;
}

bool GridShownOnTick(const TStreamLayout& Layout, bool GridUpdate)
{
    // GridUpdate takes the place that the finished compensation read has in GridStepRuns.
    return GridStepRuns(Layout, GridUpdate);
}

CellTexts CellTextValues(std::uint16_t Count, std::uint16_t LTA, const CellTextFlags& Flags)
{
    CellTexts texts;
    if (Flags.LoadingSettings || !Flags.PrintText)
        return texts;
    if (Flags.DeltaOnly) {
        texts.ShowDelta = true;
        // Signed: a count of 100 under an LTA of 120 shows -20.
        texts.Delta = static_cast<int>(Count) - static_cast<int>(LTA);
        return texts;
    }
    texts.ShowCount = Flags.CSActive;
    texts.Count = Count;
    texts.ShowLTA = Flags.LTAActive;
    texts.LTA = LTA;
    return texts;
}

CellTextOffsets CellTextPositions(int Width, int Height)
{
    // std::lrint rounds halves to even in the default rounding mode.
    CellTextOffsets o;
    // For a 10 x 9 image, 2.5 rounds to 2 across, and 1.5 to 2, 4.5 to 4 and 3 to 3 down.
    o.X = static_cast<int>(std::lrint(Width / 4.0));
    o.CountY = static_cast<int>(std::lrint(Height / 6.0));
    o.LTAY = static_cast<int>(std::lrint(Height / 2.0));
    o.DeltaY = static_cast<int>(std::lrint(Height / 3.0));
    return o;
}
