// The scope and bar graph feeding rules.
#include "ScopeFeed.h"

namespace {

struct SlotValues {
    // An unused slot keeps all fields at zero, so its count, its LTA and its Delta all read 0.
    bool Valid = false;
    int Count = 0;
    int LTA = 0;
    int Delta() const { return Count - LTA; }
};

SlotValues slotValues(const ScopeFeedInput& In, std::size_t k)
{
    const int t = In.Txs[k];
    const int r = In.Rxs[k];
    // Besides an unused slot, a Tx outside 0..14, an Rx outside 0..9 or a missing table also makes
    // the slot read as unused, which keeps the table indexing below within bounds.
    if (!In.SlotUsed[k] || t < 0 || t >= 15 || r < 0 || r >= 10 || In.Counts == nullptr || In.LTAs == nullptr)
        return {};
    const auto ti = static_cast<std::size_t>(t);
    const auto ri = static_cast<std::size_t>(r);
    return {true, (*In.Counts)[ti][ri], (*In.LTAs)[ti][ri]};
}

} // namespace

ScopeFeedResult FeedScope(const ScopeFeedInput& In)
{
    ScopeFeedResult out;
    std::array<SlotValues, 10> v;
    for (std::size_t k = 0; k < 10; ++k)
        v[k] = slotValues(In, k);

    // Bars: "CS" always has ten points, "LTA" only while LTAs stream.
    if (In.CSOn) {
        for (std::size_t k = 0; k < 10; ++k) {
            if (!In.BarTicked[k])
                continue;
            out.BarShown = true;
            // In delta mode a bar needs both counts and LTAs; with only one of them streamed, the
            // bar shows 0. Unticked slots keep their default 0.
            out.BarCS[k] = In.DeltaMode ? (In.LTAOn ? v[k].Delta() : 0) : v[k].Count;
        }
    }
    if (In.LTAOn) {
        // This is set whenever LTAs stream, even when no bar box is ticked.
        out.BarLTAFilled = true;
        for (std::size_t k = 0; k < 10; ++k) {
            if (!In.BarTicked[k])
                continue;
            out.BarShown = true;
            out.BarLTA[k] = In.DeltaMode ? (In.CSOn ? v[k].Delta() : 0) : v[k].LTA;
        }
    }

    // With no active channels the bars are still filled, but no points are stored, the fill level
    // is not raised and XPos does not advance.
    if (!In.ActiveChannels) {
        out.UpdateTimer = ScopeFeedResult::Timer::Off;
        return out;
    }
    const bool streamed = In.CSOn || In.LTAOn;
    out.UpdateTimer = streamed ? ScopeFeedResult::Timer::On : ScopeFeedResult::Timer::Off;
    out.RaiseFillLevel = streamed;
    if (In.CSOn) {
        // Count traces are numbered 0 to 9 and LTA traces 10 to 19, so at most 20 points are added
        // and Points cannot overflow.
        for (std::size_t k = 0; k < 10; ++k)
            if (In.CountTicked[k] && v[k].Valid)
                out.Points[static_cast<std::size_t>(out.PointCount++)] = {static_cast<int>(k),
                                                                          In.DeltaMode ? v[k].Delta() : v[k].Count};
    }
    // In delta mode the count traces already carry count minus LTA, so the LTA traces get no
    // points.
    if (In.LTAOn && !In.DeltaMode) {
        for (std::size_t k = 0; k < 10; ++k)
            if (In.LTATicked[k] && v[k].Valid)
                out.Points[static_cast<std::size_t>(out.PointCount++)] = {10 + static_cast<int>(k), v[k].LTA};
    }
    out.AdvanceXPos = streamed;
    return out;
}

BarLabelValues BarLabels(const ScopeFeedInput& In)
{
    BarLabelValues out;
    // Each row is filled only for ticked slots: CS and LTA only outside delta mode and while their
    // data streams, and Delta only when both stream; every other cell stays empty.
    for (std::size_t k = 0; k < 10; ++k) {
        if (!In.BarTicked[k])
            continue;
        const SlotValues v = slotValues(In, k);
        if (In.CSOn && !In.DeltaMode)
            out.CS[k] = v.Count;
        if (In.LTAOn && !In.DeltaMode)
            out.LTA[k] = v.LTA;
        if (In.CSOn && In.LTAOn)
            out.Delta[k] = v.Delta();
    }
    return out;
}
