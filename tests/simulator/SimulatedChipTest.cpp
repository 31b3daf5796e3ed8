// The simulated chip: stream layouts from set-up bytes, frame bytes, version blocks, registers and compensation.
#include "simulator/SimulatedChip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <utility>

namespace sim {
// Equality and printing are defined in namespace sim so that gtest finds them by
// argument-dependent lookup when it compares and prints vectors of LayoutBlock.
bool operator==(const LayoutBlock& a, const LayoutBlock& b)
{
    return a.kind == b.kind && a.offset == b.offset && a.length == b.length;
}
void PrintTo(const LayoutBlock& b, std::ostream* os)
{
    *os << "{kind " << static_cast<int>(b.kind) << ", offset " << b.offset << ", length " << b.length << "}";
}
} // namespace sim

namespace {
using Bytes = std::vector<std::uint8_t>;
using sim::BlockKind;
using sim::ChipGeometry;
using sim::LayoutBlock;

// Set-up bytes as the host lays them out: zero except the markers (PM also gets $21 and $22).
Bytes setupBytes(int length, const std::vector<std::pair<int, std::uint8_t>>& markers)
{
    Bytes s(static_cast<std::size_t>(length), 0);
    // put skips positions outside the buffer, so a case can place a marker past the end without
    // writing out of range.
    auto put = [&s](int at, std::uint8_t v) {
        if (at >= 0 && at < static_cast<int>(s.size()))
            s[static_cast<std::size_t>(at)] = v;
    };
    for (const auto& [at, marker] : markers) {
        put(at, marker);
        // A PM marker gets its two companion bytes, 0x21 one byte on and 0x22 three bytes on.
        if (marker == 0x20) {
            put(at + 1, 0x21);
            put(at + 3, 0x22);
        }
    }
    return s;
}

// The default chip's Txs, Rxs and maximum touches.
const ChipGeometry k774{15, 10, 5};

void put16(Bytes& b, int at, std::uint16_t v)
{
    // Writes the high byte first, matching word() and the frame's 16-bit values.
    b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v >> 8);
    b[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(v);
}
} // namespace

TEST(ChipLayout, SetUpBytesGiveTheBlocksTheHostDecodes)
{
    struct Case {
        const char* name;
        ChipGeometry geometry;
        int length;
        std::vector<std::pair<int, std::uint8_t>> markers;
        std::vector<LayoutBlock> blocks;
    };
    // The block sizes follow the totals. XY is the info byte plus 7 bytes per touch (1 + 7 x 5 =
    // 36). Prox and touch take one word per Tx (2 x 15 = 30). Counts and LTA take one word per
    // channel (2 x 15 x 10 = 300), and PCC one byte per channel (150). For 9 x 8 the same rules
    // give 18 and 144, for ZRC738 they give 1 + 7 x 2 = 15, and 141 is 1 + 7 x 20.
    const std::vector<Case> cases = {
        {"default choice", k774, 96, {{36, 0x02}, {66, 0x03}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 30}, {BlockKind::Touch, 66, 30}}},
        {"with counts and LTAs", k774, 696, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 30}, {BlockKind::Touch, 66, 30},
          {BlockKind::Counts, 96, 300}, {BlockKind::LTA, 396, 300}}},
        {"proximity mode", k774, 41, {{36, 0x20}}, {{BlockKind::XY, 0, 36}, {BlockKind::PM, 36, 5}}},
        {"compensation read", k774, 246, {{36, 0x02}, {66, 0x03}, {96, 0x06}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 30}, {BlockKind::Touch, 66, 30}, {BlockKind::PCC, 96, 150}}},
        {"colour wheel", k774, 114, {{36, 0xA4}, {54, 0x02}, {84, 0x03}},
         {{BlockKind::XY, 0, 36}, {BlockKind::RGB, 36, 18}, {BlockKind::Prox, 54, 30}, {BlockKind::Touch, 84, 30}}},
        {"click and event-mode PM", k774, 131, {{36, 0x02}, {66, 0x03}, {96, 0x08}, {126, 0x20}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 30}, {BlockKind::Touch, 66, 30}, {BlockKind::Click, 96, 30},
          {BlockKind::PM, 126, 5}}},
        {"no XY block", k774, 60, {{0, 0x02}, {30, 0x03}}, {{BlockKind::Prox, 0, 30}, {BlockKind::Touch, 30, 30}}},
        {"ZRC738 defaults", {3, 4, 2}, 27, {{15, 0x02}, {21, 0x03}},
         {{BlockKind::XY, 0, 15}, {BlockKind::Prox, 15, 6}, {BlockKind::Touch, 21, 6}}},
        // Before identification the host lays out 20 touches; the chip fills what it has.
        {"host still at 20 touches", k774, 171, {{141, 0x02}}, {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 141, 30}}},
        {"host totals above the chip's", {9, 8, 5}, 696, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 18}, {BlockKind::Touch, 66, 18}, {BlockKind::Counts, 96, 144},
          {BlockKind::LTA, 396, 144}}},
        {"host totals below the chip's", k774, 72, {{36, 0x02}, {42, 0x03}, {48, 0x04}},
         {{BlockKind::XY, 0, 36}, {BlockKind::Prox, 36, 6}, {BlockKind::Touch, 42, 6}, {BlockKind::Counts, 48, 24}}},
        // Empty prox and touch blocks leave their last marker just past the frame.
        {"zero totals", {0, 0, 5}, 36, {{36, 0x03}}, {{BlockKind::XY, 0, 36}}},
        {"empty frame", k774, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set-up is one byte longer than the frame, so a marker just past the frame, as in the
        // zero-totals case, still fits.
        const Bytes setup = setupBytes(c.length + 1, c.markers);
        const sim::StreamLayout layout = sim::parseStreamSetup(setup, c.length, c.geometry);
        EXPECT_EQ(layout.frameLength, c.length);
        EXPECT_EQ(layout.blocks, c.blocks);

        sim::SimulatedChip chip;
        // setTotals sets only Txs and Rxs, so the 2-touch case needs the ZRC738 model to match its
        // geometry.
        if (c.geometry.maxTouches == 2)
            chip.setModel(sim::Model::ZRC738);
        chip.setTotals(c.geometry.txs, c.geometry.rxs);
        chip.startStream(setup, c.length);
        EXPECT_EQ(chip.layout().blocks, c.blocks);
        // Whatever blocks are found, the chip's frame is the requested length, and it is empty for
        // the empty case.
        EXPECT_EQ(chip.nextFrame().size(), static_cast<std::size_t>(c.length));
    }
}

TEST(ChipEncoding, EveryValueLandsWhereTheHostReadsIt)
{
    // One block of each kind: XY 0, prox 36, touch 66, counts 96, LTA 396, click 696, PCC 726, PM 876.
    const Bytes setup = setupBytes(881, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}, {696, 0x08}, {726, 0x06},
                                         {876, 0x20}});
    const sim::StreamLayout layout = sim::parseStreamSetup(setup, 881, k774);
    ASSERT_EQ(layout.blocks.size(), 8u);

    sim::FrameContent c;
    // The second touch's strength of 300 is 0x012C.
    c.touches = {{1, 0x0102, 0x0304, 0x0506}, {2, 0x0A00, 0x0B00, 300}};
    c.hovers = {{0x81, 0x1234, 0x0567}};
    c.status.snap = true;
    c.status.noise = true;
    c.prox[3][0] = c.prox[3][9] = true;
    c.touch[0][8] = true;
    c.counts[1][2] = 500;
    c.ltas[14][9] = 0xABCD;
    c.snap[14][7] = true;
    c.pcc[2][3] = 77;
    c.pm = {true, 0x1122, 0x3344};

    Bytes expected(881, 0);
    // 0x2B is 3 records plus snap (0x08) and noise (0x20). The hover record is its ID, x and y,
    // then two zero bytes.
    const Bytes xy = {0x2B, 1, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 2, 0x0A, 0x00, 0x0B, 0x00, 0x01, 0x2C,
                      0x81, 0x12, 0x34, 0x05, 0x67, 0x00, 0x00};
    std::copy(xy.begin(), xy.end(), expected.begin());
    // Prox at Tx3 Rx0 and Rx9 sets bits 0 and 9 of Tx3's word, giving 0x0201 at byte 36 + 2 x 3.
    put16(expected, 36 + 2 * 3, 0x0201);
    // Touch at Tx0 Rx8 gives 0x0100 in the touch block's first word.
    put16(expected, 66, 0x0100);
    put16(expected, 96 + 2 * (1 * 10 + 2), 500);
    put16(expected, 396 + 2 * (14 * 10 + 9), 0xABCD);
    // Snap at Tx14 Rx7 lands in the click block as bit 7 of Tx14's word.
    put16(expected, 696 + 2 * 14, 0x0080);
    // PCC has one byte per channel, so Tx2 Rx3 is byte 2 x 10 + 3 of its block.
    expected[726 + 2 * 10 + 3] = 77;
    const Bytes pm = {0x01, 0x11, 0x22, 0x33, 0x44};
    std::copy(pm.begin(), pm.end(), expected.begin() + 876);

    EXPECT_EQ(sim::encodeFrame(c, layout, k774), expected);
}

TEST(ChipEncoding, OnlyChannelsInsideTheTotalsAreSent)
{
    // With 2 Txs and 3 Rxs, the prox block is two words (bytes 36 to 39) and PCC is six bytes (40
    // to 45).
    const ChipGeometry g{2, 3, 5};
    const Bytes setup = setupBytes(46, {{36, 0x02}, {40, 0x06}});
    const sim::StreamLayout layout = sim::parseStreamSetup(setup, 46, g);
    sim::FrameContent c;
    c.prox[0][2] = true;
    c.prox[0][5] = true; // beyond the Rxs
    c.prox[5][0] = true; // beyond the Txs
    for (auto& row : c.pcc)
        row.fill(9);
    const Bytes payload = sim::encodeFrame(c, layout, g);
    // Only Tx0 Rx2 survives, as 0x0004. PCC carries exactly the six channels inside the totals.
    EXPECT_EQ(Bytes(payload.begin() + 36, payload.end()), (Bytes{0x00, 0x04, 0x00, 0x00, 9, 9, 9, 9, 9, 9}));
}

TEST(ChipEncoding, RecordCountIsHeldToTheBlockAndThreeBits)
{
    struct Case {
        const char* name;
        int touches, hovers;
        ChipGeometry geometry;
        int frameLength;
        int count;
    };
    // Worked counts: 2 + 1 = 3 records fit. 6 records meet a 5-record block. 9 records fit a
    // 20-record block of 141 bytes, but the count field stops at 7. A 10-byte frame holds one
    // 8-byte record, and a 1-byte frame holds only the info byte.
    const std::vector<Case> cases = {
        {"fits", 2, 1, k774, 36, 3},
        {"more records than room", 5, 1, k774, 36, 5},
        {"count has three bits", 5, 4, {15, 10, 20}, 141, 7},
        {"block cut by the frame", 3, 0, k774, 10, 1},
        {"info byte only", 3, 0, k774, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::FrameContent content;
        for (int i = 0; i < c.touches; ++i)
            content.touches.push_back({static_cast<std::uint8_t>(i + 1), 100, 200, 50});
        for (int i = 0; i < c.hovers; ++i)
            content.hovers.push_back({static_cast<std::uint8_t>(0x81 + i), 300, 400});
        // Empty set-up bytes give an XY block as long as the whole frame.
        const sim::StreamLayout layout = sim::parseStreamSetup({}, c.frameLength, c.geometry);
        const Bytes payload = sim::encodeFrame(content, layout, c.geometry);
        ASSERT_EQ(payload.size(), static_cast<std::size_t>(c.frameLength));
        EXPECT_EQ(payload[0], c.count);
        // The slot after the last record stays empty.
        const std::size_t next = static_cast<std::size_t>(1 + 7 * c.count);
        if (next < payload.size()) {
            EXPECT_EQ(payload[next], 0);
        }
    }
}

TEST(ChipEncoding, StatusBitsFillTheInfoByte)
{
    const sim::StreamLayout layout = sim::parseStreamSetup({}, 36, k774);
    // The five StatusBits fields, in order, map to bits 0x08 up to 0x80. The single touch supplies
    // the count of 1 in the low bits.
    const std::vector<std::pair<sim::StatusBits, std::uint8_t>> cases = {
        {{true, false, false, false, false}, 0x08}, {{false, true, false, false, false}, 0x10},
        {{false, false, true, false, false}, 0x20}, {{false, false, false, true, false}, 0x40},
        {{false, false, false, false, true}, 0x80},
    };
    for (const auto& [bits, info] : cases) {
        sim::FrameContent c;
        c.status = bits;
        c.touches = {{1, 1, 1, 1}};
        EXPECT_EQ(sim::encodeFrame(c, layout, k774)[0], info | 1);
    }
}

TEST(ChipSetup, MalformedSetUpsStillGiveWholeFrames)
{
    const Bytes markers = {0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x20, 0x21, 0x22, 0xA4, 0xFF};
    // A fixed seed gives the same 400 random set-ups on every run.
    std::mt19937 rng(20240611);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    sim::SimulatedChip chip;
    for (int i = 0; i < 400; ++i) {
        const int length = pick(0, 1200);
        // Set-ups range from empty to 40 bytes longer than the frame. Half of their bytes are real
        // markers, so that blocks actually form.
        Bytes setup(static_cast<std::size_t>(pick(0, length + 40)));
        for (auto& b : setup)
            b = pick(0, 1) ? markers[static_cast<std::size_t>(pick(0, static_cast<int>(markers.size()) - 1))]
                           : static_cast<std::uint8_t>(pick(0, 255));
        // Totals and touch limits include negatives and values past the simulator's tables.
        const ChipGeometry g{pick(-2, 20), pick(-2, 14), pick(-1, 25)};
        const sim::StreamLayout layout = sim::parseStreamSetup(setup, length, g);
        int end = 0;
        // Blocks must come in order without overlapping, with no negative length, and must end
        // inside the frame.
        for (const LayoutBlock& b : layout.blocks) {
            EXPECT_GE(b.offset, end);
            EXPECT_GE(b.length, 0);
            end = b.offset + b.length;
            EXPECT_LE(end, length);
        }
        EXPECT_EQ(sim::encodeFrame(sim::circlingTouchScript().at(static_cast<std::uint64_t>(i), g), layout, g).size(),
                  static_cast<std::size_t>(length));

        // One chip is reused for all the set-ups, so the frame length must depend only on the
        // latest startStream.
        chip.setTotals(g.txs, g.rxs);
        chip.startStream(setup, length);
        EXPECT_EQ(chip.nextFrame().size(), static_cast<std::size_t>(length));
    }

    // For the negative length the frame must be empty, which is why the expected size is clamped
    // to 0.
    const std::vector<std::pair<Bytes, int>> edges = {
        {{}, 96},                          // nothing sent
        {{0x00, 0x00, 0x02}, 96},          // cut short
        {Bytes(200, 0x20), 100},           // markers everywhere
        {Bytes(10, 0x02), 0},              // zero length
        {setupBytes(96, {{36, 0x02}}), -7} // negative length
    };
    for (const auto& [setup, length] : edges) {
        chip.startStream(setup, length);
        EXPECT_EQ(chip.nextFrame().size(), static_cast<std::size_t>(std::max(length, 0)));
    }
}

TEST(ChipVersion, EachModelAnswersItsVersionBlock)
{
    struct Case {
        sim::Model model;
        Bytes block;
        ChipGeometry geometry;
    };
    // Each model answers register 0 with its own 10-byte block and reports its own totals and
    // touch limit.
    const std::vector<Case> cases = {
        {sim::Model::ZRC774, {0x00, 0x28, 0x00, 0x00, 56, 0, 0, 0, 0, 0}, {15, 10, 5}},
        {sim::Model::ZRC728, {0x00, 0x3A, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, {9, 8, 5}},
        {sim::Model::ZRC787, {0x00, 0x34, 0x00, 0x00, 2, 0, 0, 0, 0, 0}, {5, 5, 5}},
        {sim::Model::ZRC738, {0x00, 0x35, 0x00, 0x00, 1, 0, 0, 0, 0, 0}, {3, 4, 2}},
    };
    sim::SimulatedChip chip;
    for (const Case& c : cases) {
        chip.setModel(c.model);
        EXPECT_EQ(chip.model(), c.model);
        EXPECT_EQ(chip.registerRead(0, 1, 10), c.block);
        const ChipGeometry g = chip.geometry();
        EXPECT_EQ(g.txs, c.geometry.txs);
        EXPECT_EQ(g.rxs, c.geometry.rxs);
        EXPECT_EQ(g.maxTouches, c.geometry.maxTouches);
    }

    // A block set directly on the chip is what register 0 returns afterwards, and none of the
    // three bus paths below change it.
    chip.setVersionBlock({0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The version block cannot be written over the bus.
    chip.busWrite({0x00, 0xEE, 0xEE});
    chip.busWrite({0x40, 0x00, 0xEE});
    chip.longBufferWrite(1, 0, {0xEE});
    EXPECT_EQ(chip.registerRead(0, 1, 10), (Bytes{0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ChipRegisters, BlocksAndSingleRegistersOverTheBus)
{
    sim::SimulatedChip chip;
    const Bytes thresholds = {0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A block write is echoed back whole.
    EXPECT_EQ(chip.busWrite(thresholds), thresholds);
    // Bytes past the written part read as zero: nine values, then three 0s.
    EXPECT_EQ(chip.registerRead(0x11, 1, 12), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
    // A shorter write replaces the start of the block only; neighbouring addresses are separate blocks.
    chip.busWrite({0x11, 0xAA});
    chip.busWrite({0x12, 0x02, 0x58, 0x10});
    EXPECT_EQ(chip.registerRead(0x11, 1, 3), (Bytes{0xAA, 2, 3}));

    // WriteReg and ReadReg: the register value comes back as the third byte.
    EXPECT_EQ(chip.busWrite({0x40, 0xEC, 0x05}), (Bytes{0x40, 0xEC, 0x05}));
    EXPECT_EQ(chip.busWrite({0x30, 0xEC, 0x00}), (Bytes{0x30, 0xEC, 0x05}));
    // A single-register read of 0x11 returns the first byte of block 0x11, which is 0xAA after the
    // shorter write. An unwritten register reads as 0.
    EXPECT_EQ(chip.busWrite({0x30, 0x11, 0x00})[2], 0xAA);
    EXPECT_EQ(chip.busWrite({0x30, 0x77, 0x00})[2], 0x00);

    // A bus read follows the last address written.
    chip.busWrite({0x23, 0x7B});
    // A write of the address alone does not overwrite the block, so 0x02 0x58 is still there for
    // the read.
    chip.busWrite({0x12});
    EXPECT_EQ(chip.busRead(2), (Bytes{0x02, 0x58}));
    chip.busWrite({0x23});
    EXPECT_EQ(chip.busRead(1), (Bytes{0x7B}));
    EXPECT_EQ(chip.registerRead(0x23, 1, 1), (Bytes{0x7B}));

    // 16-bit addresses reach their own blocks; 8-bit reads use the low byte.
    chip.longBufferWrite(2, 0x0177, {0x5A, 0x5B});
    // Width 2 means a 16-bit address, so block 0x0177 is separate from the 8-bit address 0x77,
    // which reads as 0.
    EXPECT_EQ(chip.registerRead(0x0177, 2, 2), (Bytes{0x5A, 0x5B}));
    EXPECT_EQ(chip.registerRead(0x0177, 1, 1), (Bytes{0x00}));

    // Empty or negative requests give empty results.
    EXPECT_TRUE(chip.busWrite({}).empty());
    EXPECT_TRUE(chip.busRead(-3).empty());
    EXPECT_TRUE(chip.registerRead(0x11, 1, -1).empty());
}

TEST(ChipRegisters, TotalsBlockSizesTheFrameBlocks)
{
    sim::SimulatedChip chip;
    chip.busWrite({0x15, 8, 9, 8, 9}); // Rxs, Txs, trackpad Rxs, trackpad Txs
    ChipGeometry g = chip.geometry();
    EXPECT_EQ(g.txs, 9);
    EXPECT_EQ(g.rxs, 8);
    chip.startStream(setupBytes(72, {{36, 0x02}, {54, 0x03}}), 72);
    // The prox length of 18 is one word for each of the 9 Txs set through $15.
    EXPECT_EQ(chip.layout().find(BlockKind::Prox)->length, 18);

    // The proximity-mode form of the block carries the same totals.
    chip.busWrite({0x15, 10, 15, 10, 15, 0x40, 0x7F, 0xFF});
    g = chip.geometry();
    EXPECT_EQ(g.txs, 15);
    EXPECT_EQ(g.rxs, 10);
    EXPECT_EQ(chip.registerRead(0x15, 1, 7), (Bytes{10, 15, 10, 15, 0x40, 0x7F, 0xFF}));

    chip.setTotals(40, 12); // held to the frame tables
    g = chip.geometry();
    EXPECT_EQ(g.txs, 15);
    EXPECT_EQ(g.rxs, 10);
}

TEST(ChipCompensation, WrittenValuesComeBackInThePccBlock)
{
    sim::SimulatedChip chip;
    // 150 values, one per channel of 15 x 10, built from i x 3 + 1 and kept to a byte.
    Bytes values(150);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint8_t>(i * 3 + 1);
    // Written at 8-bit address 6, the whole block comes back from compensation() and in the PCC
    // block.
    chip.longBufferWrite(1, 6, values);
    EXPECT_EQ(chip.compensation(), values);

    chip.startStream(setupBytes(246, {{36, 0x02}, {66, 0x03}, {96, 0x06}}), 246);
    const Bytes payload = chip.nextFrame();
    EXPECT_EQ(Bytes(payload.begin() + 96, payload.end()), values);
    // Tx4 Rx7 is index 4 x 10 + 7 = 47.
    EXPECT_EQ(chip.lastFrameContent().pcc[4][7], values[47]);

    // With totals of 2 x 3 the block carries the first six values, indexed t x Rxs + r.
    chip.setTotals(2, 3);
    chip.startStream(setupBytes(50, {{36, 0x02}, {40, 0x03}, {44, 0x06}}), 50);
    const Bytes small = chip.nextFrame();
    EXPECT_EQ(Bytes(small.begin() + 44, small.end()), Bytes(values.begin(), values.begin() + 6));
    // Tx1 Rx0 is index 1 x 3 + 0 = 3.
    EXPECT_EQ(chip.lastFrameContent().pcc[1][0], values[3]);
}

TEST(ChipScript, FramesPlayOneStepPerFrame)
{
    auto frameWith = [](std::uint8_t id) {
        sim::FrameContent f;
        f.touches = {{id, 256, 512, 100}};
        return f;
    };
    sim::TouchScript script;
    script.frames = {frameWith(1), frameWith(2), frameWith(3)};

    sim::SimulatedChip chip;
    // An XY-only stream, so payload[1] is the first record's ID.
    chip.startStream({}, 36);
    chip.setScript(script);
    std::vector<std::uint8_t> ids;
    for (int i = 0; i < 4; ++i) {
        const Bytes payload = chip.nextFrame();
        EXPECT_EQ(payload, sim::encodeFrame(chip.lastFrameContent(), chip.layout(), chip.geometry()));
        ids.push_back(payload[1]);
    }
    // The looping script wraps after three frames, and step() counts every frame played.
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{1, 2, 3, 1}));
    EXPECT_EQ(chip.step(), 4u);

    script.loop = false;
    chip.setScript(script);
    // Setting a script restarts it at step 0.
    EXPECT_EQ(chip.step(), 0u);
    for (int i = 0; i < 3; ++i)
        chip.nextFrame();
    // Once a non-looping script has played all its frames, the chip sends no records.
    EXPECT_EQ(chip.nextFrame()[0], 0); // after the last frame the finger is gone

    // With a generator set, each frame comes from the step number and the geometry, and not from
    // the frames list.
    script.generator = [](std::uint64_t step, const ChipGeometry& g) {
        sim::FrameContent f;
        f.touches = {{1, static_cast<std::uint16_t>(step), static_cast<std::uint16_t>(g.txs), 1}};
        return f;
    };
    chip.setScript(script);
    chip.nextFrame();
    const Bytes payload = chip.nextFrame();
    // The second frame is step 1, so x's low byte is 1, and y is the chip's 15 Txs.
    EXPECT_EQ(payload[3], 1);  // x = step
    EXPECT_EQ(payload[5], 15); // y = Txs
}

TEST(ChipScript, DefaultScriptCirclesWithChannelsUnderTheFinger)
{
    sim::SimulatedChip chip;
    // Prox at 36, touch at 66, counts at 96 and LTA at 396, the same layout as in the encoding
    // test.
    chip.startStream(setupBytes(696, {{36, 0x02}, {66, 0x03}, {96, 0x04}, {396, 0x05}}), 696);
    int touchFrames = 0, hoverFrames = 0;
    std::uint16_t firstX = 0;
    bool moved = false;
    for (int i = 0; i < 240; ++i) {
        const Bytes payload = chip.nextFrame();
        const sim::FrameContent f = chip.lastFrameContent();
        // The circling finger always gives exactly one record, whether touching or hovering, and
        // no status bits.
        ASSERT_EQ(payload[0], 1); // one record, no status bits
        int x, y;
        if (!f.touches.empty()) {
            ++touchFrames;
            EXPECT_EQ(payload[1], 1);
            x = f.touches[0].x;
            y = f.touches[0].y;
        } else {
            ++hoverFrames;
            ASSERT_EQ(f.hovers.size(), 1u);
            EXPECT_EQ(payload[1], 0x81);
            x = f.hovers[0].x;
            y = f.hovers[0].y;
        }
        if (i == 0)
            firstX = static_cast<std::uint16_t>(x);
        moved = moved || x != firstX;
        // The nearest channel: proximity, touch while touching, and its count below its average.
        const int t = (y + 128) / 256, r = (x + 128) / 256;
        const int proxWord = payload[36 + 2 * t] << 8 | payload[37 + 2 * t];
        const int touchWord = payload[66 + 2 * t] << 8 | payload[67 + 2 * t];
        EXPECT_TRUE(proxWord & 1 << r);
        EXPECT_EQ((touchWord & 1 << r) != 0, !f.touches.empty());
        const int at = 2 * (t * 10 + r);
        // at is the channel's byte offset within both the counts block (96) and the LTA block
        // (396).
        EXPECT_LT(payload[96 + at] << 8 | payload[97 + at], payload[396 + at] << 8 | payload[397 + at]);
        // Far channels are untouched.
        for (int tt = 0; tt < 15; ++tt)
            for (int rr = 0; rr < 10; ++rr)
                if (!f.prox[tt][rr]) {
                    EXPECT_FALSE(f.touch[tt][rr]);
                    EXPECT_EQ(f.counts[tt][rr], f.ltas[tt][rr]);
                }
    }
    // Of 240 frames, the script touches in 210 and hovers in 30.
    EXPECT_EQ(touchFrames, 210);
    EXPECT_EQ(hoverFrames, 30);
    EXPECT_TRUE(moved);
}
