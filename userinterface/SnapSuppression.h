// The snap software filter: holds touch output back by a few frames and blanks it around a snap (click).
#pragma once

#include "FrameDecoder.h"

#include <array>
#include <cstdint>

// The decoded XY block of one frame, as the filter keeps it.
struct TSnapHistoryEntry {
    std::int32_t Count = 0;    // touch count of the frame, at most the touch maximum
    bool TouchPresent = false; // some record has an ID in 1..MaxMultiTouches
    // Mapped touch ID of each record slot; 0 for a slot beyond the count or a record whose ID maps nowhere.
    std::array<std::int32_t, FrameDecoder::kTouchEntries> IDs{};
    // The records' points by mapped ID; ID holds the mapped ID.
    std::array<TXYInfoRec, FrameDecoder::kTouchEntries> XY{};
};

// The snap filter of the main window, owned by it as SnapFilter; GUI thread only. The counters follow the
// snap bit on every frame with the XY block, on or off; while on, it fills the decoder's touch table from
// its history (delayed by PRE_SNAP_SUP - 1 frames) or blanks it. The XY window's box switches it through
// SetActive; mouse control holds it on while it runs, whatever the box says, and sets the delay through
// SetPreSnap; its gesture machine reads FSupBuf.
class SnapSuppression {
public:
    static constexpr int kHistory = 50;

    // FSupActive. Switching on neither clears the history nor the counters: a held snap blanks at once.
    void SetActive(bool On) { FSupActive = On; }
    // PRE_SNAP_SUP := Value when it lies in 1..50; false (and nothing changes) otherwise.
    bool SetPreSnap(int Value);
    // AFT_SNAP_SUP := Value when it lies in 0..500; false (and nothing changes) otherwise.
    bool SetAfterSnap(int Value);

    // Moves the history one frame on: entry k := entry k - 1 for k = PRE_SNAP_SUP - 1 down to 1.
    void ShiftSnapHistory();

    // The whole step for a frame whose XY block was decoded: the counters from this frame's and the
    // previous frame's snap bits, then, while FSupActive, the filter over Decoder (see Filter); while off,
    // FSupressXY := false and the decoder's own touch-present flag stands. Returns the frame's
    // touch-present flag. MaxMultiTouches: the touch maximum the frame was decoded with.
    bool Step(FrameDecoder& Decoder, int MaxMultiTouches);

    // Counters: a snap in this frame sets FSupCount to PRE_SNAP_SUP; a snap in the previous frame sets it
    // to AFT_SNAP_SUP and FWasClick (the second wins when both hold).
    void CountSnap(bool SnapNow, bool SnapBefore);
    // The filter proper, over a frame whose records the decoder read into XYRecords without filling the
    // touch table. Stores the frame as history entry 0 (its count held to MaxMultiTouches, only the slots
    // within the count, IDs that map nowhere left out), then either blanks (FSupressXY, the decoder's touch
    // count set to this frame's) or puts the delayed entry into FXYInfo, CurXY_IDs, FCurNumTouches and
    // FDrawTouch. Returns the frame's touch-present flag (false while blanking).
    bool Filter(FrameDecoder& Decoder, int MaxMultiTouches);

    // Entry 0 is the current frame, entry k the frame k frames earlier.
    std::array<TSnapHistoryEntry, kHistory> FSupBuf{};
    bool FSupActive = false;
    std::int32_t PRE_SNAP_SUP = 15; // history in use; output delayed by PRE_SNAP_SUP - 1 frames
    std::int32_t AFT_SNAP_SUP = 25; // frames blanked after the last frame with the snap bit
    std::int32_t FSupCount = 15;    // frames still to blank
    bool FSupressXY = false;        // this frame's touch output is blanked
    // A frame with the snap bit has just been seen: the XY drawing's next line segment is not drawn. The
    // drawing clears it after drawing, and so does a click release under mouse control.
    bool FWasClick = false;

private:
    // PRE_SNAP_SUP as an index bound, whatever a caller wrote into the field.
    int HistoryInUse() const;
    void FillEntry0(const FrameDecoder& Decoder, int MaxMultiTouches);
};
