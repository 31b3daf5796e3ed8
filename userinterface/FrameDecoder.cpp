// Decoding one streamed frame into the decoder's tables, and the snap, compensation and status steps.
#include "FrameDecoder.h"

#include <algorithm>

namespace {

// Hover records carry IDs from this value up; MapTouchID puts the first of them in the entry just
// above the touches.
constexpr int kFirstHoverID = 0x81;

// The block [start, start + length) lies inside a frame of size bytes.
bool fits(int start, int length, std::size_t size)
{
    // Start is checked against size first, so size minus start cannot wrap. With size 10, start 8
    // and length 3 fail (3 > 2), while start 10 and length 0 fit.
    return start >= 0 && length >= 0 && static_cast<std::size_t>(start) <= size &&
           static_cast<std::size_t>(length) <= size - static_cast<std::size_t>(start);
}

std::uint16_t word(const std::uint8_t* p)
{
    // Big-endian: the first byte is the high one, so 0x01 0x2C gives 300.
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// Bit r of a row word is Rx r: Rx0..Rx7 in the low byte, Rx8 and Rx9 in bits 0 and 1 of the high byte.
void rowBits(std::uint16_t w, int rxs, std::array<bool, FrameDecoder::kRxs>& row)
{
    // Only the first rxs entries are written; the rest of the row keeps its earlier values.
    for (int r = 0; r < rxs; ++r)
        row[static_cast<std::size_t>(r)] = (w >> r & 1u) != 0;
}

} // namespace

int MapTouchID(std::uint8_t ID, int MaxMultiTouches)
{
    // With MaxMultiTouches 5, IDs 1..5 map to themselves, $81 to 6 and $8F to 20, while $90 would
    // give 21 and is refused. With 20 touches every hover ID is refused.
    const int max = std::clamp(MaxMultiTouches, 0, FrameDecoder::kTouchRecords);
    if (ID >= 1 && ID <= max)
        return ID;
    if (ID >= kFirstHoverID) {
        const int mapped = ID - kFirstHoverID + max + 1;
        if (mapped < FrameDecoder::kTouchEntries)
            return mapped;
    }
    return -1;
}

const FrameDecodeResult& FrameDecoder::DecodeFrame(const std::uint8_t* Data, std::size_t Size,
                                                   const FrameLayoutSnapshot& Snapshot, bool SupActive,
                                                   bool LogEvents)
{
    // A null Data reads as an empty frame: every fits check fails and all tables keep their
    // values.
    if (!Data)
        Size = 0;
    FFrame = {};
    FCurNumTouches = 0;
    // The events are this frame's alone: a frame without the block that reports one must not repeat it.
    FXYEvent = FProxEvent = FTouchEvent = FSnapEvent = false;
    // Only the positions and strengths are cleared; each entry's ID keeps the last value written
    // to it.
    for (TXYInfoRec& p : FXYInfo)
        p.X = p.Y = p.TS = 0;

    // A snapshot is only ever made by TakeFrameLayoutSnapshot, but the tables must hold whatever it says.
    const int txs = std::clamp(Snapshot.TotalTxs, 0, kTxs);
    const int rxs = std::clamp(Snapshot.TotalRxs, 0, kRxs);
    const int maxTouches = std::clamp(Snapshot.MaxMultiTouches, 0, kTouchRecords);
    const TStreamLayout& L = Snapshot.Layout;

    // One info byte, then 7 bytes per record slot (ID byte, then X, Y and strength words). With 5
    // touches the block is 36 bytes.
    if (L.XYActive && fits(L.XYStartIndex, 7 * maxTouches + 1, Size)) {
        const std::uint8_t* b = Data + L.XYStartIndex;
        FFrame.XYDecoded = true;
        FFrame.PrevSnapIndicator = FSnapIndicator;
        CurXYInfo = b[0];
        FCurNumTouches = CurXYInfo & kXYInfoCountMask;
        FSnapIndicator = (CurXYInfo & kXYInfoSnap) != 0;
        // FProxMode is the mode an earlier UpdateStatus set, since this frame's status bits are
        // applied only after decoding.
        if (FProxMode)
            FCurNumTouches = 0;
        FXYEvent = FCurNumTouches > 0;

        XYRecordCount = maxTouches;
        for (int i = 0; i < maxTouches; ++i) {
            const std::uint8_t* rec = b + 1 + 7 * i;
            XYRecord& x = XYRecords[static_cast<std::size_t>(i)];
            x.IDByte = rec[0];
            x.X = word(rec + 1);
            x.Y = word(rec + 3);
            x.TS = word(rec + 5);
        }

        // With the snap filter on, the count check, the ID mapping and FDrawTouch are left to it.
        if (!SupActive) {
            // For example, a count of 5 with 3 touches at most drops the frame before the PM and
            // channel blocks are read.
            if (FCurNumTouches > maxTouches) {
                // Nothing later may see a count above the table it indexes.
                FCurNumTouches = 0;
                FFrame.TooManyTouches = true;
                return FFrame;
            }
            bool touchPresent = false;
            for (int i = 0; i < FCurNumTouches; ++i) {
                const XYRecord& x = XYRecords[static_cast<std::size_t>(i)];
                const int id = MapTouchID(x.IDByte, maxTouches);
                // MapTouchID never gives 0, so entry 0 of FXYInfo is never written here and a 0 in
                // CurXY_IDs marks the ignored record.
                if (id < 0) {
                    CurXY_IDs[static_cast<std::size_t>(i)] = 0;
                    continue;
                }
                CurXY_IDs[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id);
                TXYInfoRec& p = FXYInfo[static_cast<std::size_t>(id)];
                p.X = x.X;
                p.Y = x.Y;
                p.TS = x.TS;
                p.ID = x.IDByte;
                // A hover entry is filled but does not count as a touch.
                if (id <= maxTouches)
                    touchPresent = true;
            }
            FDrawTouch = touchPresent;
            FFrame.TouchPresent = touchPresent;
        }
    }

    if (L.PMActive && fits(L.PMStartIndex, 5, Size)) {
        const std::uint8_t* b = Data + L.PMStartIndex;
        FFrame.PMDecoded = true;
        // Five bytes: the flag in bit 0 of the first, then the current and LTA words.
        PMBool = (b[0] & 1) != 0;
        PMCurrentCh = word(b + 1);
        PMLTACh = word(b + 3);
    }

    if (!(L.ProxActive || L.TouchActive || L.CSActive || L.PCCActive || L.LTAActive || L.ClickActive))
        return FFrame;
    FFrame.ChannelStep = true;
    // State blocks hold one word per Tx, value blocks two bytes and PCC one byte per channel: 15 x
    // 10 channels need 30, 300 and 150 bytes.
    const int rowBytes = 2 * txs;
    const int cells = txs * rxs;
    FFrame.ProxDecoded = L.ProxActive && fits(L.ProxStartIndex, rowBytes, Size);
    FFrame.TouchDecoded = L.TouchActive && fits(L.TouchStartIndex, rowBytes, Size);
    FFrame.ClickDecoded = L.ClickActive && fits(L.ClickStartIndex, rowBytes, Size);
    FFrame.CSDecoded = L.CSActive && fits(L.CSStartIndex, 2 * cells, Size);
    FFrame.LTADecoded = L.LTAActive && fits(L.LTAStartIndex, 2 * cells, Size);
    FFrame.PCCDecoded = L.PCCActive && fits(L.PCCStartIndex, cells, Size);

    for (int t = 0; t < txs; ++t) {
        const auto row = static_cast<std::size_t>(t);
        if (FFrame.ProxDecoded) {
            const std::uint16_t w = word(Data + L.ProxStartIndex + 2 * t);
            if (LogEvents && w)
                FProxEvent = true;
            rowBits(w, rxs, FProxBools[row]);
        }
        if (FFrame.TouchDecoded) {
            const std::uint16_t w = word(Data + L.TouchStartIndex + 2 * t);
            if (LogEvents && w)
                FTouchEvent = true;
            rowBits(w, rxs, FTouchBools[row]);
        }
        if (FFrame.ClickDecoded) {
            const std::uint16_t w = word(Data + L.ClickStartIndex + 2 * t);
            // SnapNow is set whether or not events are logged, since ClickStep needs it.
            if (w) {
                FFrame.SnapNow = true;
                if (LogEvents)
                    FSnapEvent = true;
            }
            rowBits(w, rxs, FClickBools[row]);
        }
        if (FFrame.CSDecoded) {
            // Tx-major: channel (t, r) starts at byte 2 * (t * rxs + r) of the block.
            const std::uint8_t* p = Data + L.CSStartIndex + 2 * t * rxs;
            for (int r = 0; r < rxs; ++r)
                FCurrentChs[row][static_cast<std::size_t>(r)] = word(p + 2 * r);
        }
        if (FFrame.LTADecoded) {
            const std::uint8_t* p = Data + L.LTAStartIndex + 2 * t * rxs;
            for (int r = 0; r < rxs; ++r)
                FLTAChs[row][static_cast<std::size_t>(r)] = word(p + 2 * r);
        }
        if (FFrame.PCCDecoded) {
            const std::uint8_t* p = Data + L.PCCStartIndex + t * rxs;
            for (int r = 0; r < rxs; ++r)
                FPCC[row][static_cast<std::size_t>(r)] = p[r];
        }
    }
    return FFrame;
}

bool FrameDecoder::ClickStep(bool MouseCtrl)
{
    if (!FFrame.ClickDecoded)
        return false;
    // FClick is the snap seen at the last ClickStep, so a release is a held snap with none now.
    // For snap, snap, none with MouseCtrl, the third frame returns true. Without MouseCtrl, FClick
    // just follows the snap.
    if (FClick && !FFrame.SnapNow && MouseCtrl) {
        FClick = false;
        return true;
    }
    FClick = FFrame.SnapNow;
    return false;
}

bool FrameDecoder::PCCStep()
{
    if (!FFrame.PCCDecoded)
        return false;
    if (GetPCCCount < 255)
        ++GetPCCCount;
    if (GetPCCCount < 10)
        return false;
    // Held at 11: the next frame makes it 12, still at least 10, so each further PCC frame returns
    // true and the count never climbs further.
    GetPCCCount = 11;
    return true;
}

ProxModeChange FrameDecoder::UpdateStatus()
{
    // A frame dropped for too many touches leaves every status bit as it was.
    if (!FFrame.XYDecoded || FFrame.TooManyTouches)
        return ProxModeChange::None;
    FNoise = (CurXYInfo & kXYInfoNoise) != 0;
    FLPEvent = (CurXYInfo & kXYInfoLowPower) != 0;
    const bool proxMode = (CurXYInfo & kXYInfoProxMode) != 0;
    // A change is reported only when the bit differs from the stored mode, so each switch is
    // reported once.
    if (proxMode == FProxMode)
        return ProxModeChange::None;
    FProxMode = proxMode;
    return proxMode ? ProxModeChange::Entered : ProxModeChange::Left;
}
