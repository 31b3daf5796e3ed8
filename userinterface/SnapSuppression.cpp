// The snap software filter: counters, history and the delayed or blanked touch output.
#include "SnapSuppression.h"

#include <algorithm>

bool SnapSuppression::SetPreSnap(int Value)
{
    // The upper bound equals kHistory, so every accepted value is a valid history length.
    if (Value < 1 || Value > kHistory)
        return false;
    PRE_SNAP_SUP = Value;
    return true;
}

bool SnapSuppression::SetAfterSnap(int Value)
{
    if (Value < 0 || Value > 500)
        return false;
    AFT_SNAP_SUP = Value;
    return true;
}

int SnapSuppression::HistoryInUse() const
{
    // Guards against direct writes to the public field: 0 is used as 1 and 80 as 50.
    return std::clamp(PRE_SNAP_SUP, 1, kHistory);
}

void SnapSuppression::ShiftSnapHistory()
{
    // Copies run from the highest index downwards, so each entry is read before it is overwritten.
    // Entries at or beyond the length in use keep their old contents.
    for (int k = HistoryInUse() - 1; k >= 1; --k)
        FSupBuf[static_cast<std::size_t>(k)] = FSupBuf[static_cast<std::size_t>(k - 1)];
}

void SnapSuppression::CountSnap(bool SnapNow, bool SnapBefore)
{
    if (SnapNow)
        FSupCount = PRE_SNAP_SUP;
    if (SnapBefore) {
        // Applied after the snap-now case, so when both bits hold, the after-snap count of 25
        // replaces the pre-snap count of 15.
        FSupCount = AFT_SNAP_SUP;
        FWasClick = true;
    }
}

bool SnapSuppression::Step(FrameDecoder& Decoder, int MaxMultiTouches)
{
    CountSnap(Decoder.FSnapIndicator, Decoder.Frame().PrevSnapIndicator);
    if (!FSupActive) {
        // While inactive, the history is not fed, so switching on later first delays frames
        // recorded before the switch.
        FSupressXY = false;
        return Decoder.Frame().TouchPresent;
    }
    return Filter(Decoder, MaxMultiTouches);
}

void SnapSuppression::FillEntry0(const FrameDecoder& Decoder, int MaxMultiTouches)
{
    TSnapHistoryEntry& e = FSupBuf[0];
    const int maxTouches = std::clamp(MaxMultiTouches, 0, FrameDecoder::kTouchRecords);
    // A chip may claim more touches than it has records for; nothing beyond them is real.
    const int count = std::min({static_cast<int>(Decoder.FCurNumTouches), maxTouches, Decoder.XYRecordCount});
    e.Count = count;
    e.IDs.fill(0);
    e.XY.fill(TXYInfoRec{});
    for (int i = 0; i < count; ++i) {
        const FrameDecoder::XYRecord& r = Decoder.XYRecords[static_cast<std::size_t>(i)];
        const int id = MapTouchID(r.IDByte, maxTouches);
        // A record whose ID maps nowhere leaves its slot's ID at 0 and adds no point.
        if (id < 0)
            continue;
        if (id <= maxTouches)
            e.TouchPresent = true;
        e.IDs[static_cast<std::size_t>(i)] = id;
        e.XY[static_cast<std::size_t>(id)] = {r.X, r.Y, r.TS, id};
    }
}

bool SnapSuppression::Filter(FrameDecoder& Decoder, int MaxMultiTouches)
{
    // Cleared before the shift, as the history has always been kept: only entry 0 keeps its flag.
    FSupBuf[0].TouchPresent = false;
    // While counting down, one frame is blanked per call. With AFT_SNAP_SUP 25, the 25 frames
    // after the snap give no output, and each is still recorded into the history.
    if (FSupCount > 0) {
        FSupressXY = true;
        --FSupCount;
        ShiftSnapHistory();
        FillEntry0(Decoder, MaxMultiTouches);
        // The touch table stays as the decoder cleared it and CurXY_IDs as it was.
        Decoder.FCurNumTouches = static_cast<std::uint8_t>(FSupBuf[0].Count);
        return false;
    }

    ShiftSnapHistory();
    FillEntry0(Decoder, MaxMultiTouches);
    // The delayed frame is the oldest entry in use: with PRE_SNAP_SUP 15, entry 14, that is, 14
    // frames ago.
    const TSnapHistoryEntry& d = FSupBuf[static_cast<std::size_t>(HistoryInUse() - 1)];
    const int slots = std::clamp(MaxMultiTouches, 0, FrameDecoder::kTouchRecords);
    for (int i = 0; i < slots; ++i) {
        const auto id = static_cast<std::uint8_t>(d.IDs[static_cast<std::size_t>(i)]);
        Decoder.CurXY_IDs[static_cast<std::size_t>(i)] = id;
        // IDs outside the touch table still go into CurXY_IDs, but only those below kTouchEntries
        // copy a point.
        if (id < FrameDecoder::kTouchEntries)
            Decoder.FXYInfo[id] = d.XY[id];
    }
    Decoder.FCurNumTouches = static_cast<std::uint8_t>(d.Count);
    // The draw flag and the return value come from the current frame, while the coordinates and
    // count come from the delayed one.
    Decoder.FDrawTouch = FSupBuf[0].TouchPresent;
    FSupressXY = false;
    return FSupBuf[0].TouchPresent;
}
