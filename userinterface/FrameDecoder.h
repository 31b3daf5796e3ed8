// The streamed frame decoder: the per-frame state tables and the decoding of one frame's blocks into them.
#pragma once

#include "FrameLayoutSnapshot.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One touch point, indexed in the touch table by its (mapped) touch ID.
struct TXYInfoRec {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t TS = 0; // touch strength
    std::int32_t ID = 0;
};

// Bits of the XY info byte above the touch count (bits 0-2).
inline constexpr std::uint8_t kXYInfoCountMask = 0x07, kXYInfoSnap = 0x08, kXYInfoLowPower = 0x10,
                              kXYInfoNoise = 0x20, kXYInfoProxMode = 0x40, kXYInfoChipReset = 0x80;

// The entry of the touch table for a record's ID byte: 1..MaxMultiTouches are touches and stay; $81 up are
// hover points placed just above the touches ($81 -> MaxMultiTouches + 1), up to entry 20. Any other ID
// (0, MaxMultiTouches + 1 .. $80, hover IDs past entry 20) gives -1: the record is ignored.
int MapTouchID(std::uint8_t ID, int MaxMultiTouches);

// What the caller needs of one decoded frame to run its control steps. A block counts as decoded only
// when it is in the snapshot's layout and lies whole inside the frame's Size.
struct FrameDecodeResult {
    bool XYDecoded = false;
    bool PMDecoded = false;
    bool ProxDecoded = false, TouchDecoded = false, ClickDecoded = false;
    bool CSDecoded = false, LTADecoded = false, PCCDecoded = false;
    // Some channel block is in the layout: the channel step ran.
    bool ChannelStep = false;
    // The touch count is above the touch maximum with the snap filter off. The decoder stopped after the
    // XY block and left the touch count 0: drop the rest of the frame.
    bool TooManyTouches = false;
    // Some record has an ID in 1..MaxMultiTouches (only with the snap filter off; with it on, the filter
    // decides).
    bool TouchPresent = false;
    // The snap bit of the XY block before this one, for the snap filter's counters.
    bool PrevSnapIndicator = false;
    // Some row of the click block has a snap (only meaningful when ClickDecoded).
    bool SnapNow = false;
};

enum class ProxModeChange { None, Entered, Left };

// The frame decoder's state: the touch table, status bits, proximity-mode channel and per-channel tables
// the display, log, scope and mouse control read, and the decoding of one frame into them. Owned by the
// main window; GUI thread only. It sends no command and touches no widget: what the frame asks of the
// window (dropping it, switching proximity mode, ending a compensation read) is reported to the caller.
// Per-frame work allocates nothing.
class FrameDecoder {
public:
    static constexpr int kTouchEntries = 21;
    static constexpr int kTouchRecords = 20;
    static constexpr int kTxs = 15;
    static constexpr int kRxs = 10;

    template <typename T> using ChannelTable = std::array<std::array<T, kRxs>, kTxs>; // [Tx][Rx]

    // One record slot of the XY block as read, before its ID is mapped.
    struct XYRecord {
        std::uint8_t IDByte = 0;
        std::uint16_t X = 0, Y = 0, TS = 0;
    };

    // Decodes the frame's blocks at the snapshot's start indices: the XY block (touch count, status bits,
    // touches; with SupActive the records are only read into XYRecords and the snap filter fills the touch
    // table), the PM block and the channel blocks. A block outside Size is not read and its tables keep
    // their values. LogEvents: compute FProxEvent, FTouchEvent and FSnapEvent; every event flag is this
    // frame's alone. Data is not kept.
    const FrameDecodeResult& DecodeFrame(const std::uint8_t* Data, std::size_t Size,
                                         const FrameLayoutSnapshot& Snapshot, bool SupActive, bool LogEvents);
    // The result of the last DecodeFrame.
    const FrameDecodeResult& Frame() const { return FFrame; }

    // Snap step, for a frame whose click block was decoded. True when a held snap was released while
    // MouseCtrl: FClick is cleared and the caller starts its skip and drops the frame. Otherwise FClick
    // follows the frame's snap. No effect without the click block.
    bool ClickStep(bool MouseCtrl);
    // Compensation step, for a frame whose PCC block was decoded: counts it; true from the tenth such frame
    // of a read on (the caller then finishes the read and drops the frame). Once true it stays true for
    // every further frame with the PCC block until GetPCCCount is set to 0 again, so a finish that was
    // refused is tried again at the next frame.
    bool PCCStep();
    // Status step, for a frame whose XY block was decoded and not dropped: FNoise, FLPEvent and FProxMode
    // from the XY info byte. Reports a change of proximity mode once. No effect otherwise.
    ProxModeChange UpdateStatus();

    // ---- Touch state ----
    std::array<TXYInfoRec, kTouchEntries> FXYInfo{}; // by mapped touch ID; entry 0 holds no touch
    std::array<std::uint8_t, 24> CurXY_IDs{};         // mapped ID of each record slot (0: the record was ignored)
    std::uint8_t FCurNumTouches = 0;
    bool FDrawTouch = false;
    // Every record slot of the last XY block (MaxMultiTouches of them, whatever the touch count), for the
    // snap filter.
    std::array<XYRecord, kTouchRecords> XYRecords{};
    int XYRecordCount = 0;

    // ---- Status bits ----
    std::uint8_t CurXYInfo = 0;
    bool FSnapIndicator = false;
    bool FProxMode = false;
    bool FNoise = false;
    bool FLPEvent = false;
    bool FXYEvent = false;
    bool FProxEvent = false;
    bool FTouchEvent = false;
    bool FSnapEvent = false;

    // ---- Proximity-mode channel ----
    bool PMBool = false;
    std::uint16_t PMCurrentCh = 0;
    std::uint16_t PMLTACh = 0;

    // ---- Channel tables (only the entries inside the totals are written) ----
    ChannelTable<bool> FProxBools{};
    ChannelTable<bool> FTouchBools{};
    ChannelTable<bool> FClickBools{};
    ChannelTable<std::uint16_t> FCurrentChs{};
    ChannelTable<std::uint16_t> FLTAChs{};
    ChannelTable<std::uint8_t> FPCC{};

    // ---- Snap and compensation read ----
    bool FClick = false;
    std::uint8_t GetPCCCount = 0; // frames with the PCC block since the read began; the read sets it to 0

private:
    FrameDecodeResult FFrame;
};
