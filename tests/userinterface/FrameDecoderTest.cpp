// The frame decoder against the simulated chip's frame encoder, malformed frames, and the grid's cell rules.
#include "FrameDecoder.h"
#include "GridCellRules.h"
#include "StreamLayout.h"
#include "simulator/SimulatedChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A layout as the main window streams it, and the chip's reading of the same set-up bytes.
struct Streamed {
    // The decoder's copy of the layout, taken the way the main window takes it.
    FrameLayoutSnapshot snapshot;
    sim::ChipGeometry geometry;
    // The simulated chip's reading of the same set-up bytes, so an encode and decode round trip
    // checks that both sides agree on every block's place.
    sim::StreamLayout chipLayout;
};

Streamed stream(const TStreamChoice& choice, const TStreamRequests& requests, int txs, int rxs, int maxTouches,
                bool rgb = false)
{
    Streamed s;
    TStreamLayout layout;
    auto bytes = std::make_unique<TKvrByteArray>();
    // One computation gives both the layout and the set-up bytes. The snapshot is taken from the
    // layout, and the chip parses the first StreamLength set-up bytes.
    ComputeStreamLayout(choice, requests, txs, rxs, maxTouches, rgb, layout, *bytes);
    s.snapshot = TakeFrameLayoutSnapshot(layout, txs, rxs, maxTouches);
    s.geometry = {txs, rxs, maxTouches};
    const std::vector<std::uint8_t> setup(bytes->begin(), bytes->begin() + layout.StreamLength);
    s.chipLayout = sim::parseStreamSetup(setup, layout.StreamLength, s.geometry);
    return s;
}

// A choice with the count (CS) and LTA streams on and the rest left at their defaults.
TStreamChoice countsAndLTA()
{
    TStreamChoice c;
    c.CS = c.LTA = true;
    return c;
}

// Counts, LTAs, RGB, snap states and the event-mode PM block: every block there is (749 payload bytes).
Streamed everyBlock()
{
    // DoClick adds the click block and EventPM the PM block, on a 15 by 10 chip with five touches
    // and RGB.
    TStreamRequests r;
    r.DoClick = r.EventPM = true;
    return stream(countsAndLTA(), r, 15, 10, 5, true);
}

// A frame in a heap buffer of exactly its size, so the sanitizer sees any read past it.
struct Frame {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    const std::uint8_t* data() const { return bytes.get(); }
};

// Three header bytes (tool and report type, frame counter, $FF) and the payload, cut or padded to size.
Frame frameOf(const std::vector<std::uint8_t>& payload, std::size_t size, std::uint8_t type = 0x1F)
{
    std::vector<std::uint8_t> full = {type, 0x07, 0xFF};
    full.insert(full.end(), payload.begin(), payload.end());
    Frame f;
    f.size = size;
    f.bytes = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(f.bytes.get(), full.data(), std::min(size, full.size()));
    return f;
}

Frame encode(const sim::FrameContent& c, const Streamed& s)
{
    // The frame is exactly the payload plus the three header bytes, with no padding.
    const std::vector<std::uint8_t> payload = sim::encodeFrame(c, s.chipLayout, s.geometry);
    return frameOf(payload, payload.size() + 3);
}

// The payload after f's header goes into a new frame of the given size and type.
Frame cut(const Frame& f, std::size_t size, std::uint8_t type = 0x1F)
{
    return frameOf(std::vector<std::uint8_t>(f.data() + 3, f.data() + f.size), size, type);
}

// Touches, a hover point, status bits and channel values whose high and low bytes differ everywhere, with
// Rx0, Rx8 and Rx9 set in some rows and clear in others.
sim::FrameContent richContent(int maxTouches)
{
    sim::FrameContent c;
    // With fewer than three touches there is one touch and one hover point, so the records never
    // exceed the maximum: two of two, or three of five.
    if (maxTouches >= 3) {
        c.touches = {{2, 0x1234, 0x0567, 0x00FF}, {1, 0xABCD, 0x0102, 0x8001}};
        c.hovers = {{0x82, 0x0F0F, 0x7070}};
    } else {
        c.touches = {{1, 0x1234, 0x0567, 0x00FF}};
        c.hovers = {{0x81, 0x0F0F, 0x7070}};
    }
    c.status.snap = c.status.lowPower = c.status.chipReset = true;
    for (int t = 0; t < sim::kMaxTxs; ++t)
        for (int r = 0; r < sim::kMaxRxs; ++r) {
            // Patterns that make every table hold both true and false cells.
            c.prox[t][r] = (t + r) % 3 == 0;
            c.touch[t][r] = (t * r) % 4 == 1 || (r == 9 && t % 3 != 0);
            c.snap[t][r] = (t % 2 == 0) == (r >= 8);
            // High and low bytes differ in every cell; for example, Tx 2, Rx 1 gives 0x1211. The
            // largest PCC is 17 + 140 + 9 = 166, which fits a byte.
            c.counts[t][r] = static_cast<std::uint16_t>(0x1000 + 0x0100 * t + 0x0011 * r);
            c.ltas[t][r] = static_cast<std::uint16_t>(0xF0F0 - 0x0101 * t - 0x0010 * r);
            c.pcc[t][r] = static_cast<std::uint8_t>(17 + 10 * t + r);
        }
    c.counts[3][4] = 500; // $01 $F4
    // decodedAs expects 0xBEEF and 500 (0x01F4) when the PM block is read.
    c.pm = {true, 0xBEEF, 0x01F4};
    return c;
}

// Values that no frame here carries, so a table the decoder did not write is seen as such.
void fillSentinels(FrameDecoder& d)
{
    // No fill touches FXYInfo, so the touch entries keep their fresh zeros; decodedAs relies on
    // that for entries with no record.
    for (auto* t : {&d.FProxBools, &d.FTouchBools, &d.FClickBools})
        for (auto& row : *t)
            row.fill(true);
    for (auto& row : d.FCurrentChs)
        row.fill(0x5A5A);
    for (auto& row : d.FLTAChs)
        row.fill(0xA5A5);
    for (auto& row : d.FPCC)
        row.fill(0xEE);
    // The PM fields differ from the values richContent gives, so an unread PM block is visible.
    d.PMBool = false;
    d.PMCurrentCh = 0x7777;
    d.PMLTACh = 0x6666;
}

// The field order matches the FrameDecodeResult flags listed in decodedAs, which compares the two
// structs byte for byte; both must keep the same eight bools in the same order.
struct Blocks {
    bool xy, pm, prox, touch, click, cs, lta, pcc;
};

// Which blocks of the snapshot lie whole inside a frame of size bytes.
Blocks blocksThatFit(const FrameLayoutSnapshot& s, std::size_t size)
{
    const TStreamLayout& L = s.Layout;
    const auto in = [&](bool on, int start, int length) {
        return on && static_cast<std::size_t>(start + length) <= size;
    };
    const int cells = s.TotalTxs * s.TotalRxs;
    // Block lengths: seven bytes per touch record plus the info byte, five for PM, one two-byte
    // row word per Tx for the prox, touch and click blocks, two bytes per cell for counts and
    // LTAs, and one for PCC. The defaults on 15 by 10 with five touches give 36 + 30 + 30 = 96.
    return {in(L.XYActive, L.XYStartIndex, 7 * s.MaxMultiTouches + 1),
            in(L.PMActive, L.PMStartIndex, 5),
            in(L.ProxActive, L.ProxStartIndex, 2 * s.TotalTxs),
            in(L.TouchActive, L.TouchStartIndex, 2 * s.TotalTxs),
            in(L.ClickActive, L.ClickStartIndex, 2 * s.TotalTxs),
            in(L.CSActive, L.CSStartIndex, 2 * cells),
            in(L.LTAActive, L.LTAStartIndex, 2 * cells),
            in(L.PCCActive, L.PCCStartIndex, cells)};
}

template <typename T, typename W>
testing::AssertionResult tableIs(const char* name, const FrameDecoder::ChannelTable<T>& got,
                                 const std::array<std::array<W, 10>, 15>& want, bool decoded, const Streamed& s,
                                 T sentinel)
{
    // All 15 by 10 slots are checked: cells outside the chip's Tx by Rx size must keep the
    // sentinel even in a decoded table.
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 10; ++r) {
            const bool inside = t < s.snapshot.TotalTxs && r < s.snapshot.TotalRxs;
            const T expected = decoded && inside ? static_cast<T>(want[t][r]) : sentinel;
            if (got[t][r] != expected)
                return testing::AssertionFailure() << name << "[" << t << "][" << r << "] is " << +got[t][r]
                                                   << ", want " << +expected;
        }
    return testing::AssertionSuccess();
}

// The decoder's state after a frame of size bytes with content c in layout s, decoded from sentinels:
// every block that fits holds the content, every other keeps the sentinels.
testing::AssertionResult decodedAs(const FrameDecoder& d, const FrameDecodeResult& res, const sim::FrameContent& c,
                                   const Streamed& s, std::size_t size)
{
    // The decoded flags must name exactly the blocks that lie whole within size bytes.
    const Blocks b = blocksThatFit(s.snapshot, size);
    const Blocks got = {res.XYDecoded, res.PMDecoded,  res.ProxDecoded, res.TouchDecoded,
                        res.ClickDecoded, res.CSDecoded, res.LTADecoded, res.PCCDecoded};
    if (std::memcmp(&b, &got, sizeof b) != 0)
        return testing::AssertionFailure() << "the blocks decoded are not the blocks that fit";

    const int max = s.snapshot.MaxMultiTouches;
    // The expected records are the touches, then the hover points with strength 0, truncated to
    // the chip's maximum touches.
    std::vector<sim::Touch> records(c.touches.begin(), c.touches.end());
    for (const sim::HoverPoint& h : c.hovers)
        records.push_back({h.id, h.x, h.y, 0});
    records.resize(std::min<std::size_t>(records.size(), static_cast<std::size_t>(max)));
    // Maps a touch-table entry (1 to 20; index 0 is unused) to the record slot expected there, or
    // -1 for none.
    std::array<int, 21> byEntry;
    byEntry.fill(-1);
    if (b.xy) {
        // The expected info byte is the record count combined with the status bits richContent
        // sets.
        const int info = static_cast<int>(records.size()) | 0x08 | 0x10 | 0x80;
        if (d.CurXYInfo != info || d.FCurNumTouches != records.size() || !d.FSnapIndicator || !d.FDrawTouch)
            return testing::AssertionFailure() << "XY info " << +d.CurXYInfo << " count " << +d.FCurNumTouches;
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Each record slot must carry the entry its ID maps to, and that entry must be a valid
            // one.
            const int entry = MapTouchID(records[i].id, max);
            if (entry < 1 || d.CurXY_IDs[i] != entry)
                return testing::AssertionFailure() << "slot " << i << " has ID " << +d.CurXY_IDs[i];
            byEntry[static_cast<std::size_t>(entry)] = static_cast<int>(i);
        }
    } else if (d.FCurNumTouches != 0) {
        return testing::AssertionFailure() << "touch count without an XY block";
    }
    for (std::size_t e = 0; e < 21; ++e) {
        const TXYInfoRec& p = d.FXYInfo[e];
        const int i = byEntry[e];
        // Entries with a record hold its position, strength and ID; all other entries stay zero.
        const bool ok = i < 0 ? p.X == 0 && p.Y == 0 && p.TS == 0
                              : p.X == records[static_cast<std::size_t>(i)].x &&
                                    p.Y == records[static_cast<std::size_t>(i)].y &&
                                    p.TS == records[static_cast<std::size_t>(i)].strength &&
                                    p.ID == records[static_cast<std::size_t>(i)].id;
        if (!ok)
            return testing::AssertionFailure() << "touch entry " << e << " is (" << p.X << ", " << p.Y << ", "
                                               << p.TS << ", " << p.ID << ")";
    }

    const bool pmOk = b.pm ? d.PMBool && d.PMCurrentCh == 0xBEEF && d.PMLTACh == 500
                           : !d.PMBool && d.PMCurrentCh == 0x7777 && d.PMLTACh == 0x6666;
    if (!pmOk)
        return testing::AssertionFailure() << "PM " << d.PMBool << " " << d.PMCurrentCh << " " << d.PMLTACh;

    // Every table is checked against its own sentinel, and the first failure is returned.
    for (const testing::AssertionResult& r :
         {tableIs("prox", d.FProxBools, c.prox, b.prox, s, true), tableIs("touch", d.FTouchBools, c.touch, b.touch, s, true),
          tableIs("snap", d.FClickBools, c.snap, b.click, s, true),
          tableIs<std::uint16_t>("count", d.FCurrentChs, c.counts, b.cs, s, 0x5A5A),
          tableIs<std::uint16_t>("LTA", d.FLTAChs, c.ltas, b.lta, s, 0xA5A5),
          tableIs<std::uint8_t>("PCC", d.FPCC, c.pcc, b.pcc, s, 0xEE)})
        if (!r)
            return r;
    return testing::AssertionSuccess();
}

} // namespace

TEST(FrameDecoder, RoundTripThroughTheChipsEncoder)
{
    TStreamRequests pm, pcc, clickAndEventPm;
    pm.DoPM = true;
    pcc.DoPCC = true;
    clickAndEventPm.DoClick = clickAndEventPm.EventPM = true;
    struct Case {
        const char* name;
        Streamed s;
        int length;
    };
    // Expected payload lengths per layout. Counts and LTA add 300 + 300 to the defaults' 96.
    // Proximity mode is 36 + 5. Compensation adds 150 PCC bytes. "Touch maximum 2" on 6 by 5 adds
    // up block by block to 176.
    const Case cases[] = {
        {"defaults", stream({}, {}, 15, 10, 5), 96},
        {"counts and LTA", stream(countsAndLTA(), {}, 15, 10, 5), 696},
        {"proximity mode", stream(countsAndLTA(), pm, 15, 10, 5), 41},
        {"compensation", stream(countsAndLTA(), pcc, 15, 10, 5), 246},
        {"RGB", stream({}, {}, 15, 10, 5, true), 114},
        {"touch maximum 2", stream(countsAndLTA(), clickAndEventPm, 6, 5, 2), 15 + 12 + 12 + 60 + 60 + 12 + 5},
        {"every block", everyBlock(), 749},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.s.snapshot.Layout.StreamLength, c.length);
        const sim::FrameContent content = richContent(c.s.snapshot.MaxMultiTouches);
        const Frame f = encode(content, c.s);
        // Frame size is the stream length plus the three header bytes.
        ASSERT_EQ(f.size, static_cast<std::size_t>(c.length) + 3);
        FrameDecoder d;
        fillSentinels(d);
        // The fourth argument is the snap filter and the fifth asks for the events-log flags, so
        // this decode fills the event flags too.
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, c.s.snapshot, false, true);
        EXPECT_TRUE(decodedAs(d, res, content, c.s, f.size));
        EXPECT_TRUE(res.TouchPresent);
        EXPECT_FALSE(res.TooManyTouches);
        // richContent sets prox, touch and snap bits, so each event flag must match whether its
        // block was decoded.
        EXPECT_EQ(res.SnapNow, res.ClickDecoded);
        EXPECT_EQ(d.FProxEvent, res.ProxDecoded);
        EXPECT_EQ(d.FTouchEvent, res.TouchDecoded);
        EXPECT_EQ(d.FSnapEvent, res.ClickDecoded);
    }
}

TEST(FrameDecoder, RowWordsAndBigEndianValues)
{
    // Row word $0201 on Tx row 3: Rx0 and Rx9 only; count bytes $01 $F4 are 500, in the LTA block too.
    const Streamed s = stream(countsAndLTA(), {}, 15, 10, 5);
    sim::FrameContent c;
    c.prox[3][0] = c.prox[3][9] = true;
    c.counts[3][4] = c.ltas[3][4] = 500;
    const Frame f = encode(c, s);
    // Row 3's word is at bytes 6 and 7 of the prox block, two bytes per row. Its high byte comes
    // first and holds Rx9's bit.
    EXPECT_EQ(f.data()[s.snapshot.Layout.ProxStartIndex + 6], 0x02);
    EXPECT_EQ(f.data()[s.snapshot.Layout.ProxStartIndex + 7], 0x01);
    FrameDecoder d;
    fillSentinels(d);
    d.DecodeFrame(f.data(), f.size, s.snapshot, false, false);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(d.FProxBools[3][r], r == 0 || r == 9) << r;
    EXPECT_EQ(d.FCurrentChs[3][4], 500);
    EXPECT_EQ(d.FLTAChs[3][4], 500);
    EXPECT_FALSE(d.FProxEvent) << "events are only computed for the events log";
}

TEST(FrameDecoder, ShortFramesReadOnlyTheBlocksThatFit)
{
    // Every cut from zero bytes, which is below the header, up to the full frame must decode
    // exactly the blocks that fit; a five-touch and a two-touch layout are both covered.
    for (const Streamed& s : {everyBlock(), stream(countsAndLTA(), {}, 6, 5, 2)}) {
        const sim::FrameContent content = richContent(s.snapshot.MaxMultiTouches);
        const Frame full = encode(content, s);
        for (std::size_t n = 0; n <= full.size; ++n) {
            const Frame f = cut(full, n);
            FrameDecoder d;
            fillSentinels(d);
            const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, s.snapshot, false, true);
            ASSERT_TRUE(decodedAs(d, res, content, s, n)) << n << " of " << full.size << " bytes";
        }
    }
    FrameDecoder d;
    // A null frame with a nonzero size must decode nothing.
    const FrameDecodeResult& res = d.DecodeFrame(nullptr, 99, everyBlock().snapshot, false, true);
    EXPECT_FALSE(res.XYDecoded || res.PMDecoded || res.ProxDecoded || res.CSDecoded);
}

// An events log writes one row per frame that reports an event: a frame without the blocks that report one
// must not repeat the last frame's.
TEST(FrameDecoder, EventFlagsAreTheFramesOwn)
{
    const Streamed s = everyBlock();
    const Frame full = encode(richContent(5), s);
    FrameDecoder d;
    d.DecodeFrame(full.data(), full.size, s.snapshot, false, true);
    EXPECT_TRUE(d.FXYEvent && d.FProxEvent && d.FTouchEvent && d.FSnapEvent);
    // A three-byte cut keeps the header and drops every block.
    const Frame empty = cut(full, 3);
    d.DecodeFrame(empty.data(), empty.size, s.snapshot, false, true);
    EXPECT_FALSE(d.FXYEvent || d.FProxEvent || d.FTouchEvent || d.FSnapEvent);
}

TEST(FrameDecoder, EventReportsDecodeTheBlocksWithinTheirSixtyFourBytes)
{
    TStreamRequests pm;
    pm.DoPM = true;
    struct Case {
        const char* name;
        Streamed s;
        bool pm;
    };
    // Cut to 64 bytes, the frame still holds the 36-byte XY block after the header, ending at byte
    // 39. In the counts-and-LTA layout, the 30-byte prox block would need 69 bytes, so it is not
    // read; in proximity mode, the five-byte PM block ends at 44 and is read.
    const Case cases[] = {{"counts and LTA: XY only", stream(countsAndLTA(), {}, 15, 10, 5), false},
                          {"proximity mode: XY and PM", stream({}, pm, 15, 10, 5), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::FrameContent content = richContent(5);
        const Frame report = cut(encode(content, c.s), 64, 0x0B);
        FrameDecoder d;
        fillSentinels(d);
        const FrameDecodeResult& res = d.DecodeFrame(report.data(), report.size, c.s.snapshot, false, false);
        EXPECT_TRUE(res.XYDecoded);
        EXPECT_FALSE(res.ProxDecoded);
        EXPECT_EQ(res.PMDecoded, c.pm);
        EXPECT_TRUE(decodedAs(d, res, content, c.s, 64));
    }
}

TEST(FrameDecoder, ASnapshotThatDiffersFromTheFrameReadsInsideIt)
{
    TStreamRequests pm;
    pm.DoPM = true;
    const sim::FrameContent content = richContent(5);
    // A short frame against a long layout: the blocks at the same places are read, the rest not.
    {
        const Streamed sent = stream({}, {}, 15, 10, 5);
        const Streamed snap = stream(countsAndLTA(), {}, 15, 10, 5);
        const Frame f = encode(content, sent);
        FrameDecoder d;
        fillSentinels(d);
        // The 99-byte default frame is read through the counts-and-LTA snapshot: the prox and
        // touch blocks lie within it, but the count block does not.
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, snap.snapshot, false, false);
        EXPECT_TRUE(res.TouchDecoded);
        EXPECT_FALSE(res.CSDecoded);
        EXPECT_TRUE(decodedAs(d, res, content, snap, f.size));
    }
    // A long frame against the proximity-mode layout: the PM block reads the prox rows' bytes.
    {
        const Frame f = encode(content, stream(countsAndLTA(), {}, 15, 10, 5));
        FrameDecoder d;
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, stream({}, pm, 15, 10, 5).snapshot, false, false);
        EXPECT_TRUE(res.PMDecoded);
        // The PM value is read big-endian from bytes 40 and 41, which in this frame belong to the
        // prox rows.
        EXPECT_EQ(d.PMCurrentCh, f.data()[40] << 8 | f.data()[41]);
    }
    // Snapshots no start of streaming makes: nothing is read outside the frame or written outside a table.
    const Frame f = encode(content, stream({}, {}, 15, 10, 5));
    const Frame empty = cut(f, 0);
    // A layout with every block on and starting at the same index.
    const auto all = [](int start) {
        TStreamLayout l;
        l.XYActive = l.PMActive = l.ProxActive = l.TouchActive = l.ClickActive = l.CSActive = l.LTAActive =
            l.PCCActive = true;
        l.XYStartIndex = l.PMStartIndex = l.ProxStartIndex = l.TouchStartIndex = l.ClickStartIndex =
            l.CSStartIndex = l.LTAStartIndex = l.PCCStartIndex = start;
        return l;
    };
    struct Wild {
        const char* name;
        FrameLayoutSnapshot s;
        bool anyFits;
    };
    // Negative starts fit nothing, nor does INT_MAX, where start plus length must not wrap around
    // to fit. Near the end of the 99-byte frame even the five-byte PM block would need 102 bytes.
    // With a start of 3, some block fits whatever the totals.
    const Wild wild[] = {
        {"negative starts", {all(-1), 15, 10, 5}, false},
        {"starts at the integer limit", {all(INT_MAX), 15, 10, 5}, false},
        {"starts near the end", {all(97), 15, 10, 5}, false},
        {"totals and touches beyond the chip", {all(3), 99, 99, 99}, true},
        {"negative totals and touches", {all(3), -3, -1, -7}, true},
    };
    for (const Wild& w : wild) {
        SCOPED_TRACE(w.name);
        FrameDecoder d;
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, w.s, false, true);
        EXPECT_EQ(res.XYDecoded || res.PMDecoded || res.ProxDecoded || res.TouchDecoded || res.ClickDecoded ||
                      res.CSDecoded || res.LTADecoded || res.PCCDecoded,
                  w.anyFits);
        // The touch count stays at most 20 even when the snapshot claims 99 touches.
        EXPECT_LE(d.FCurNumTouches, 20);
        // The empty frame is also decoded with the snap filter on, under the same wild snapshot.
        d.DecodeFrame(empty.data(), empty.size, w.s, true, true);
    }
}

TEST(FrameDecoder, TouchIDsOutsideTheTouchesAndHoverPointsAreIgnored)
{
    struct Case {
        int max;
        std::uint8_t id;
        int entry; // -1: ignored
    };
    // Touch IDs 1 to max map to themselves; 0 and IDs above max are ignored. Hover IDs with the
    // top bit set map to max plus the low bits, up to 20: with five touches, 0x81 gives 6 and 0x8F
    // gives 20, while 0x90 and 0x80 are ignored. With twenty touches, every hover ID is ignored.
    const Case cases[] = {
        {5, 0x00, -1}, {5, 0x01, 1},  {5, 0x05, 5},  {5, 0x06, -1}, {5, 0x7F, -1}, {5, 0x80, -1},
        {5, 0x81, 6},  {5, 0x85, 10}, {5, 0x8F, 20}, {5, 0x90, -1}, {5, 0xFF, -1}, {2, 0x03, -1},
        {2, 0x81, 3},  {2, 0x92, 20}, {2, 0x93, -1}, {20, 0x14, 20}, {20, 0x81, -1}, {20, 0x15, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ID " << +c.id << " with " << c.max << " touches");
        EXPECT_EQ(MapTouchID(c.id, c.max), c.entry);

        // A layout from a choice with only its first flag set, at the case's maximum touches.
        const Streamed s = stream({true, false, false, false, false}, {}, 15, 10, c.max);
        sim::FrameContent content;
        content.touches = {{c.id, 0x0102, 0x0304, 0x0506}};
        const Frame f = encode(content, s);
        FrameDecoder d;
        // The slot is preset to 9, so an ignored ID is seen to reset it to 0 rather than leave it.
        d.CurXY_IDs[0] = 9;
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, s.snapshot, false, false);
        EXPECT_EQ(d.FCurNumTouches, 1);
        EXPECT_EQ(d.CurXY_IDs[0], std::max(c.entry, 0));
        for (int e = 0; e < 21; ++e) {
            const TXYInfoRec& p = d.FXYInfo[static_cast<std::size_t>(e)];
            if (e == c.entry)
                EXPECT_TRUE(p.X == 0x0102 && p.Y == 0x0304 && p.TS == 0x0506 && p.ID == c.id) << e;
            else
                EXPECT_TRUE(p.X == 0 && p.Y == 0 && p.TS == 0 && p.ID == 0) << e;
        }
        // Only entries 1 to max are touches, so a hover point's record counts as a record but does
        // not set TouchPresent or FDrawTouch.
        const bool touch = c.entry >= 1 && c.entry <= c.max;
        EXPECT_EQ(res.TouchPresent, touch);
        EXPECT_EQ(d.FDrawTouch, touch);
    }
}

TEST(FrameDecoder, TooManyTouchesDropTheFrameWithTheCountZero)
{
    TStreamRequests clickAndEventPm;
    clickAndEventPm.DoClick = clickAndEventPm.EventPM = true;
    struct Case {
        const char* name;
        Streamed s;
        std::uint8_t count;
    };
    const Case cases[] = {{"three on a two-touch chip", stream(countsAndLTA(), clickAndEventPm, 6, 5, 2), 3},
                          {"seven on a five-touch chip", everyBlock(), 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame f = encode(richContent(c.s.snapshot.MaxMultiTouches), c.s);
        // The info byte's count field is replaced with a count above the maximum, and the
        // proximity-mode bit is set. The Frame is const, but its unique_ptr does not make the
        // bytes const, so they can be edited.
        f.bytes[3] = static_cast<std::uint8_t>((f.bytes[3] & ~kXYInfoCountMask) | c.count | kXYInfoProxMode);

        FrameDecoder d;
        fillSentinels(d);
        d.FClick = true;
        const FrameDecodeResult& res = d.DecodeFrame(f.data(), f.size, c.s.snapshot, false, true);
        EXPECT_TRUE(res.TooManyTouches);
        // A dropped frame zeroes the count but still flags an XY event. It decodes no other block,
        // changes no status despite the mode bit, and leaves FClick as it was.
        EXPECT_EQ(d.FCurNumTouches, 0);
        EXPECT_TRUE(d.FXYEvent);
        EXPECT_FALSE(res.PMDecoded || res.ChannelStep);
        EXPECT_EQ(d.PMCurrentCh, 0x7777);
        EXPECT_EQ(d.FCurrentChs[0][0], 0x5A5A);
        EXPECT_EQ(d.UpdateStatus(), ProxModeChange::None);
        EXPECT_FALSE(d.FProxMode || d.FNoise || d.FLPEvent);
        EXPECT_FALSE(d.ClickStep(true));
        EXPECT_TRUE(d.FClick);

        // With the snap filter on the frame goes on; the filter gets every record slot.
        FrameDecoder filtered;
        const FrameDecodeResult& on = filtered.DecodeFrame(f.data(), f.size, c.s.snapshot, true, false);
        EXPECT_FALSE(on.TooManyTouches);
        EXPECT_TRUE(on.PMDecoded && on.CSDecoded);
        EXPECT_EQ(filtered.FCurNumTouches, c.count);
        EXPECT_EQ(filtered.XYRecordCount, c.s.snapshot.MaxMultiTouches);
        EXPECT_EQ(filtered.XYRecords[0].IDByte, c.count == 3 ? 1 : 2);
        EXPECT_EQ(filtered.XYRecords[0].X, 0x1234);
        EXPECT_EQ(filtered.FXYInfo[1].X, 0) << "the filter fills the touch table";
    }
}

TEST(FrameDecoder, ProximityModeIsEnteredAndLeftOnce)
{
    TStreamRequests pm;
    pm.DoPM = true;
    const Streamed s = stream(countsAndLTA(), pm, 15, 10, 5);
    sim::FrameContent content;
    content.touches = {{1, 10, 20, 30}};
    content.status.snap = content.status.proximityMode = content.status.noise = true; // info byte $69
    const Frame inPm = encode(content, s);
    content.status.proximityMode = content.status.noise = false;
    content.status.lowPower = true;
    const Frame normal = encode(content, s);

    struct Step {
        const Frame* frame;
        int count;
        ProxModeChange change;
    };
    // The count follows the mode in force before the frame's status is applied. The first
    // prox-mode frame still reads its touch, and the first normal frame after it still reads none.
    // UpdateStatus reports each change once.
    const Step steps[] = {
        {&inPm, 1, ProxModeChange::Entered}, // the count is read until the mode is known
        {&inPm, 0, ProxModeChange::None},
        {&normal, 0, ProxModeChange::Left},
        {&normal, 1, ProxModeChange::None},
    };
    FrameDecoder d;
    int i = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(i++);
        d.DecodeFrame(st.frame->data(), st.frame->size, s.snapshot, false, false);
        EXPECT_EQ(d.FCurNumTouches, st.count);
        EXPECT_EQ(d.FXYEvent, st.count > 0);
        EXPECT_TRUE(d.FSnapIndicator);
        EXPECT_EQ(d.UpdateStatus(), st.change);
        EXPECT_EQ(d.UpdateStatus(), ProxModeChange::None);
        EXPECT_EQ(d.FProxMode, st.frame == &inPm);
        EXPECT_EQ(d.FNoise, st.frame == &inPm);
        EXPECT_EQ(d.FLPEvent, st.frame == &normal);
    }
    // A frame whose XY block is not decoded changes no status.
    d.DecodeFrame(inPm.data(), 20, s.snapshot, false, false);
    EXPECT_EQ(d.UpdateStatus(), ProxModeChange::None);
    EXPECT_FALSE(d.FProxMode);
}

TEST(FrameDecoder, SnapReleaseUnderMouseControl)
{
    TStreamRequests click;
    click.DoClick = true;
    const Streamed s = stream({}, click, 10, 10, 5);
    // Sets the snap bit in column 3 of the given rows and encodes the frame.
    const auto frameWith = [&](const std::vector<int>& snapRows) {
        sim::FrameContent c;
        for (int t : snapRows)
            c.snap[t][3] = true;
        return encode(c, s);
    };
    struct Step {
        std::vector<int> rows;
        bool mouseCtrl;
        bool released;
        bool click;
    };
    const Step steps[] = {
        {{0}, true, false, true},   // held on row 0
        {{7}, true, false, true},   // row 0 let go, row 7 still down
        {{}, true, true, false},    // released: skip and drop
        {{}, true, false, false},
        {{0}, false, false, true},  // without mouse control the flag only follows the frame
        {{}, false, false, false},
    };
    FrameDecoder d;
    int i = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(i++);
        const Frame f = frameWith(st.rows);
        d.DecodeFrame(f.data(), f.size, s.snapshot, false, false);
        // Under mouse control, ClickStep reports a release once, on the first frame with no snap
        // after one was held, and FClick then drops.
        EXPECT_EQ(d.ClickStep(st.mouseCtrl), st.released);
        EXPECT_EQ(d.FClick, st.click);
    }
    // Without the click block nothing changes.
    d.FClick = true;
    const Frame f = frameWith({});
    // A layout with no click block: FClick keeps the value set just before, and no release is
    // reported.
    d.DecodeFrame(f.data(), f.size, stream({}, {}, 10, 10, 5).snapshot, false, false);
    EXPECT_FALSE(d.ClickStep(true));
    EXPECT_TRUE(d.FClick);
}

TEST(FrameDecoder, TheTenthCompensationFrameEndsTheReadAndARefusedEndIsRetried)
{
    TStreamRequests pcc;
    pcc.DoPCC = true;
    const Streamed s = stream({}, pcc, 15, 10, 5);
    const Frame f = encode(richContent(5), s);
    FrameDecoder d;
    d.GetPCCCount = 0;
    // Every PCC frame from the tenth on makes PCCStep report the end, so an end that is not taken
    // up is reported again on the next frame.
    for (int frame = 1; frame <= 12; ++frame) {
        d.DecodeFrame(f.data(), f.size, s.snapshot, false, false);
        EXPECT_EQ(d.PCCStep(), frame >= 10) << frame;
    }
    EXPECT_EQ(d.GetPCCCount, 11);
    const Frame plain = encode(richContent(5), stream({}, {}, 15, 10, 5));
    // A frame without the PCC block neither reports an end nor changes the count.
    d.DecodeFrame(plain.data(), plain.size, stream({}, {}, 15, 10, 5).snapshot, false, false);
    EXPECT_FALSE(d.PCCStep());
    EXPECT_EQ(d.GetPCCCount, 11);
}

TEST(GridCellRules, StateTable)
{
    struct Case {
        const char* name;
        GridStreams streams;
        GridCellBits cell; // prox, touch, snap, disabled, inside
        TRecourceStatus current, expected;
    };
    // The stream sets are named by the letters of their prox, touch and click streams.
    const GridStreams PTC{true, true, true}, PT{true, true, false}, T{false, true, false}, P{true, false, false},
        C{false, false, true}, PC{true, false, true}, none{};
    // Disabled wins inside and outside the chip. Outside cells, and any cell with no state stream,
    // keep their state. Otherwise snap beats touch, which beats prox. A snap bit still counts with
    // prox and touch but no click stream, yet not with touch alone.
    const Case cases[] = {
        {"all streams: snap over touch over prox", PTC, {true, true, true, false, true}, rsNone, rsClick},
        {"all streams: touch over prox", PTC, {true, true, false, false, true}, rsNone, rsTouch},
        {"all streams: nothing", PTC, {false, false, false, false, true}, rsClick, rsNone},
        {"P and T: touch", PT, {true, true, false, false, true}, rsNone, rsTouch},
        {"P and T: prox", PT, {true, false, false, false, true}, rsNone, rsProx},
        {"P and T: an old snap bit without the click stream", PT, {false, false, true, false, true}, rsNone, rsClick},
        {"P and T: nothing", PT, {false, false, false, false, true}, rsTouch, rsNone},
        {"T only: touch", T, {false, true, false, false, true}, rsNone, rsTouch},
        {"T only: prox is not shown", T, {true, false, true, false, true}, rsProx, rsNone},
        {"P only: prox", P, {true, false, false, false, true}, rsNone, rsProx},
        {"P only: touch is not shown", P, {false, true, false, false, true}, rsTouch, rsNone},
        {"P and C: prox stays without snap", PC, {true, false, false, false, true}, rsNone, rsProx},
        {"C only: snap", C, {false, false, true, false, true}, rsNone, rsClick},
        {"C only: no snap", C, {true, true, false, false, true}, rsTouch, rsNone},
        {"no state stream: the state stays", none, {true, true, true, false, true}, rsTouch, rsTouch},
        {"disabled inside", PTC, {true, true, true, true, true}, rsTouch, rsDis},
        {"disabled outside", none, {false, false, false, true, false}, rsNone, rsDis},
        {"outside keeps its state", PTC, {false, true, true, false, false}, rsProx, rsProx},
        {"outside keeps it under C", C, {false, false, false, false, false}, rsClick, rsClick},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellState(c.current, c.streams, c.cell), c.expected) << c.name;

    // With its flag set, IdleCellState clears any state, disabled included; without it, the state
    // stays.
    EXPECT_EQ(IdleCellState(rsTouch, true), rsNone);
    EXPECT_EQ(IdleCellState(rsDis, true), rsNone);
    EXPECT_EQ(IdleCellState(rsTouch, false), rsTouch);

    // With only the XY and PM blocks active, the grid step and the tick display follow the flag;
    // once the count block is active, both run regardless.
    TStreamLayout l;
    l.XYActive = l.PMActive = true;
    EXPECT_FALSE(GridStepRuns(l, false));
    EXPECT_TRUE(GridStepRuns(l, true));
    EXPECT_FALSE(GridShownOnTick(l, false));
    EXPECT_TRUE(GridShownOnTick(l, true));
    l.CSActive = true;
    EXPECT_TRUE(GridStepRuns(l, false));
    EXPECT_TRUE(GridShownOnTick(l, false));
}

TEST(GridCellRules, TextsAndTheirPlaces)
{
    struct Case {
        const char* name;
        std::uint16_t count, lta;
        CellTextFlags flags; // print, loading, delta only, CS, LTA
        CellTexts expected;  // show count, show LTA, show delta, count, LTA, delta
    };
    // Delta is count minus LTA and is not cut to 16 bits: 480 - 500 gives -20, and 65535 - 0 stays
    // 65535. Delta-only shows just the delta. A cell that is not printed, or is loading settings,
    // shows nothing.
    const Case cases[] = {
        {"count and LTA", 480, 500, {true, false, false, true, true}, {true, true, false, 480, 500, 0}},
        {"count only", 480, 500, {true, false, false, true, false}, {true, false, false, 480, 500, 0}},
        {"neither stream", 480, 500, {true, false, false, false, false}, {}},
        {"delta below zero", 480, 500, {true, false, true, true, true}, {false, false, true, 0, 0, -20}},
        {"delta of the largest values", 65535, 0, {true, false, true, false, false}, {false, false, true, 0, 0, 65535}},
        {"disabled cell", 480, 500, {false, false, true, true, true}, {}},
        {"loading settings", 480, 500, {true, true, false, true, true}, {}},
    };
    for (const Case& c : cases) {
        const CellTexts t = CellTextValues(c.count, c.lta, c.flags);
        EXPECT_EQ(t.ShowCount, c.expected.ShowCount) << c.name;
        EXPECT_EQ(t.ShowLTA, c.expected.ShowLTA) << c.name;
        EXPECT_EQ(t.ShowDelta, c.expected.ShowDelta) << c.name;
        // Values are compared only where they are shown; hidden ones may hold anything.
        if (t.ShowCount) {
            EXPECT_EQ(t.Count, c.expected.Count) << c.name;
        }
        if (t.ShowLTA) {
            EXPECT_EQ(t.LTA, c.expected.LTA) << c.name;
        }
        if (t.ShowDelta) {
            EXPECT_EQ(t.Delta, c.expected.Delta) << c.name;
        }
    }

    struct Place {
        int w, h;
        CellTextOffsets o; // x, count row, LTA row, difference row
    };
    // The expected offsets fit a quarter of the width, and a sixth, half and third of the height,
    // with halves rounded to even: 147 gives 37, 10 gives 2, 14 gives 4, and a height of 3 gives
    // rows 0, 2 and 1.
    const Place places[] = {{147, 108, {37, 18, 54, 36}}, {10, 9, {2, 2, 4, 3}}, {14, 3, {4, 0, 2, 1}}};
    for (const Place& p : places) {
        const CellTextOffsets o = CellTextPositions(p.w, p.h);
        EXPECT_EQ(o.X, p.o.X) << p.w;
        EXPECT_EQ(o.CountY, p.o.CountY) << p.h;
        EXPECT_EQ(o.LTAY, p.o.LTAY) << p.h;
        EXPECT_EQ(o.DeltaY, p.o.DeltaY) << p.h;
    }
}
