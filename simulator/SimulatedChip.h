// A simulated ZRC7XX chip: register blocks, version block, compensation buffer and frames from a touch script.
#pragma once

#include "simulator/FrameSource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace sim {

// The largest channel matrix any model scans; frame tables are this size.
constexpr int kMaxTxs = 15;
constexpr int kMaxRxs = 10;
// The most touch records an XY block can hold (the host's value before it knows the model).
constexpr int kMaxTouchRecords = 20;

enum class Model { ZRC774, ZRC728, ZRC787, ZRC738 };

// What the chip model fixes: its version block (read at register 0), its channel limits, the totals it
// scans after power-up and the most touches it reports.
struct ModelInfo {
    Model model;
    std::array<std::uint8_t, 10> versionBlock;
    int maxTxs, maxRxs;
    int defaultTxs, defaultRxs;
    int maxTouches;
};
const ModelInfo& modelInfo(Model model);

// The channel totals and touch maximum that size the frame blocks, and the trackpad inside the totals that
// touches move over. Held to 0..15 x 0..10, the trackpad to the totals, and 0..20 touches.
struct ChipGeometry {
    int txs = kMaxTxs;
    int rxs = kMaxRxs;
    int maxTouches = 5;
    int trackTxs = kMaxTxs;
    int trackRxs = kMaxRxs;
};

// One touch record: id 1..maxTouches; x along the Rx axis, y along the Tx axis, 256 units per channel.
struct Touch {
    std::uint8_t id = 1;
    std::uint16_t x = 0, y = 0, strength = 0;
};

// A hover point: id from $81 up; sent as a touch record with strength 0.
struct HoverPoint {
    std::uint8_t id = 0x81;
    std::uint16_t x = 0, y = 0;
};

// The XY info byte's flag bits (bits 3 to 7); bits 0-2 are the record count.
struct StatusBits {
    bool snap = false;          // bit 3
    bool lowPower = false;      // bit 4
    bool noise = false;         // bit 5
    bool proximityMode = false; // bit 6
    bool chipReset = false;     // bit 7
};

// The proximity-mode channel.
struct PmChannel {
    bool prox = false;
    std::uint16_t count = 0;
    std::uint16_t lta = 0;
};

using ChannelFlags = std::array<std::array<bool, kMaxRxs>, kMaxTxs>;          // [tx][rx]
using ChannelWords = std::array<std::array<std::uint16_t, kMaxRxs>, kMaxTxs>; // [tx][rx]
using ChannelBytes = std::array<std::array<std::uint8_t, kMaxRxs>, kMaxTxs>;  // [tx][rx]

// Everything one frame can carry. Which parts are sent depends on the layout; channels outside the
// geometry's totals are never sent.
struct FrameContent {
    std::vector<Touch> touches; // sent first ...
    std::vector<HoverPoint> hovers; // ... then these, as long as the XY block has room (at most 7 records)
    StatusBits status;
    ChannelFlags prox{};
    ChannelFlags touch{};
    ChannelFlags snap{};
    ChannelWords counts{};
    ChannelWords ltas{};
    ChannelBytes pcc{}; // the chip fills this from its compensation buffer
    PmChannel pm;
};

// The frames a chip plays, one per nextFrame(). A generator, when set, is asked for every step; otherwise
// frames are played in order (looped, or followed by empty frames when loop is false).
struct TouchScript {
    std::vector<FrameContent> frames;
    bool loop = true;
    // Called under the chip's lock: it must not call back into the chip.
    std::function<FrameContent(std::uint64_t step, const ChipGeometry& geometry)> generator;

    FrameContent at(std::uint64_t step, const ChipGeometry& geometry) const;
};

// One touch circling over the trackpad with the prox and touch channels under it set and the counts dipping
// below the long-term averages there; for the last eighth of each lap the finger lifts into a hover point.
// The proximity-mode channel follows the finger. This is what a newcomer without hardware sees.
TouchScript circlingTouchScript(int framesPerLap = 240);

enum class BlockKind { XY, RGB, Prox, Touch, Counts, LTA, Click, PCC, PM };

// One block of a frame payload: byte offset in the payload and its length.
struct LayoutBlock {
    BlockKind kind;
    int offset;
    int length;
};

// The frame payload as the set-up bytes describe it: blocks in payload order, never overlapping, all inside
// frameLength.
struct StreamLayout {
    int frameLength = 0;
    std::vector<LayoutBlock> blocks;
    const LayoutBlock* find(BlockKind kind) const; // the first block of that kind, or nullptr
};

// Reads the set-up bytes the host sent: zero except a marker byte at each block's first byte ($A4 RGB,
// $02 prox, $03 touch, $04 counts, $05 LTAs, $08 click, $06 PCC, $20 PM; $21 and $22 inside the PM block
// are not markers). When byte 0 is no marker the payload starts with the XY block. Each block is placed at
// its marker and is as long as the geometry makes it, cut short at the next marker and at frameLength.
// Only the first frameLength set-up bytes are looked at; a negative length counts as 0.
StreamLayout parseStreamSetup(const std::vector<std::uint8_t>& setup, int frameLength, const ChipGeometry& geometry);

// The payload of one frame: exactly layout.frameLength bytes, big-endian words, row words with Rx0..Rx7 in
// the low byte and Rx8, Rx9 in bits 0 and 1 of the high byte. A block cut short gets what fits.
std::vector<std::uint8_t> encodeFrame(const FrameContent& content, const StreamLayout& layout,
                                      const ChipGeometry& geometry);

// The simulated chip behind a SimulatedDongle. Owned by whoever attaches it to the dongle; every member is
// thread-safe (one mutex), so the GUI thread and the dongle's pacing thread may call it at once.
//
// Register map: each 8- or 16-bit address holds its own block of bytes (the chip's setting blocks overlap if
// laid out linearly, so they are kept apart). On the bus:
//   [addr, d1..dn]  writes d1..dn at the start of block addr (the block grows as needed, later bytes stay)
//                   and points the bus reads at addr;
//   [addr]          only points the bus reads at addr;
//   [$40, a, d]     sets byte 0 of block a (single register write);
//   [$30, a, 0]     reads byte 0 of block a: it comes back as the third returned byte.
// Otherwise a bus write returns the bytes written. A bus read returns the pointed block from its start.
// A register read returns the block at the address from its start. Unwritten bytes read as 0.
// Block 0 is the read-only version block; block $FF holds the bootloader mark. Block $15 carries the totals (byte 0 Rxs, byte 1 Txs) that size
// the frame blocks. Long-buffer writes fill the block at their address the same way, without an address
// byte; block 6 is the compensation buffer (value of channel (t, r) at t x Rxs + r) streamed in PCC blocks.
// Each bus write is taken as a whole transfer: a host write cut into several chunks reaches the chip as
// several writes.
//
// Control block $10 (byte 0 ControlSettings0, byte 1 ControlSettings1), once the host has written it, shapes
// what is streamed: without snap/click enable (byte 1 bit 0) no snap is reported; with single XY output
// (byte 0 bit 5) the XY block carries one record at most; in event mode (byte 0 bit 0) a frame is sent only
// while an event is on whose report is enabled (byte 1 bits 4 to 7 clear), or when that set of events changed,
// so a release is reported too. In event mode the chip sleeps between transfers: a bus write finds it asleep
// and is refused (the dongle answers "Device not ready") unless a bus read woke it since the last write. Until
// the host writes block $10, frames are sent as scripted. Powering the chip off forgets block $10.
//
// Channel blocks: $15 bytes 0-3 are the total Rxs and Txs and the trackpad's Rxs and Txs (the script's
// touches move over the trackpad); $17 holds one word per Tx row, high byte first, a clear bit switching that
// channel off: it is not scanned, so it never reports proximity, touch or snap and its count and LTA read 0;
// $50 byte 0 bit 1 swaps the rows of Tx0 and Tx1 in what is streamed, bit 2 makes the whole total area the
// trackpad; $23 is the proximity-mode compensation, read back as stored. Powering the chip off puts $15 back
// to the model's power-up totals and forgets $17 and $50.
class SimulatedChip : public ChipPort {
public:
    static constexpr std::uint8_t kVersionRegister = 0x00;
    static constexpr std::uint8_t kCompensationRegister = 0x06;
    static constexpr std::uint8_t kTotalsRegister = 0x15;
    static constexpr std::uint8_t kBootloaderRegister = 0xFF;
    static constexpr std::uint8_t kBootloaderMark = 0xA5;
    static constexpr std::uint8_t kActiveChannelsRegister = 0x17;
    static constexpr std::uint8_t kTrackpadOptionsRegister = 0x50;

    // A ZRC774 scanning 15 x 10 and playing circlingTouchScript().
    SimulatedChip();

    // The model's version block, touch maximum and power-up totals.
    void setModel(Model model);
    Model model() const;
    // Any version block (an old layout or an unknown product); the rest of the model stays.
    void setVersionBlock(const std::array<std::uint8_t, 10>& block);
    // A chip with a bootloader reads $A5 at $FF; one without reads 0 there.
    void setBootloader(bool present);
    // Writes [rxs, txs, rxs, txs] to block $15 as the host's total write does.
    void setTotals(int txs, int rxs);
    ChipGeometry geometry() const;

    // Replaces the script and starts it from step 0.
    void setScript(TouchScript script);
    std::uint64_t step() const;

    // The whole block at an address, as stored.
    std::vector<std::uint8_t> registerBlock(int address) const;
    std::vector<std::uint8_t> compensation() const;

    bool streaming() const;
    StreamLayout layout() const;
    // What the last nextFrame() sent, compensation and all.
    FrameContent lastFrameContent() const;

    std::vector<std::uint8_t> busWrite(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> busRead(int count) override;
    std::vector<std::uint8_t> registerRead(int address, int addressLength, int count) override;
    void longBufferWrite(int addressSize, int address, const std::vector<std::uint8_t>& bytes) override;
    void startStream(const std::vector<std::uint8_t>& setup, int frameLength) override;
    std::vector<std::uint8_t> nextFrame() override;
    void stopStream() override;
    bool acceptsBusWrite() override;
    void powerChanged(bool on) override;

private:
    void writeBlock(int address, const std::uint8_t* data, std::size_t count);
    std::vector<std::uint8_t> readBlock(int address, int count) const;
    ChipGeometry geometryLocked() const;
    // Switched-off channels and the swapped rows applied to a frame's channel tables.
    void applyChannelSetupLocked(FrameContent& content, const ChipGeometry& geometry) const;

    mutable std::mutex m_mutex;
    Model m_model = Model::ZRC774;
    int m_maxTouches = 5;
    std::map<int, std::vector<std::uint8_t>> m_blocks;
    int m_readPointer = 0;
    TouchScript m_script;
    std::uint64_t m_step = 0;
    bool m_streaming = false;
    StreamLayout m_layout;
    FrameContent m_lastContent;
    bool m_awake = false;          // a bus read woke the chip; the next write sends it back to sleep
    std::uint8_t m_lastEvents = 0; // the enabled events of the last frame sent in event mode
};

} // namespace sim
