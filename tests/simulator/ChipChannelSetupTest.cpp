// The simulated chip's channel set-up blocks: switched-off channels ($17), swapped rows and two trackpads
// ($50), the trackpad size ($15) and what powering off puts back.
#include "simulator/SimulatedChip.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every channel feels a finger and counts 500.
sim::TouchScript everyChannelOn()
{
    // Every flag is set on every channel up to the simulator's maximum totals, so any false flag
    // in a frame comes from the chip's channel set-up and not from the script.
    sim::FrameContent f;
    for (int t = 0; t < sim::kMaxTxs; ++t)
        for (int r = 0; r < sim::kMaxRxs; ++r) {
            f.prox[t][r] = f.touch[t][r] = f.snap[t][r] = true;
            // Each channel's count is unique, 500 + 10 x Tx + Rx (Tx1 Rx2 gives 512), so a channel
            // that has been swapped or shifted shows up in the value.
            f.counts[t][r] = f.ltas[t][r] = static_cast<std::uint16_t>(500 + 10 * t + r);
        }
    sim::TouchScript script;
    script.frames = {f};
    return script;
}

} // namespace

TEST(ChipChannelSetup, SwitchedOffChannelsAreNotScannedAndSwappedRowsTradePlaces)
{
    sim::SimulatedChip chip;
    chip.setScript(everyChannelOn());
    chip.setTotals(2, 3);
    // Row 0: Rx1 off; row 1: Rx0 and Rx2 on only in the low byte's bits 0 and 2, Rx1 off too.
    chip.busWrite({0x17, 0x00, 0x05, 0x03, 0xFD});
    // With totals of 2 x 3, only bits 0 to 2 of each row mask matter. 0x0005 and 0x03FD both clear
    // bit 1, so Rx1 is off in both rows, which is the r != 1 check below.
    chip.nextFrame();
    sim::FrameContent f = chip.lastFrameContent();
    // A switched-off channel must read as no flags and zero count and LTA, not only as a missing
    // flag.
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(testing::Message() << "Tx" << t << " Rx" << r);
            const bool on = r != 1;
            EXPECT_EQ(f.prox[t][r], on);
            EXPECT_EQ(f.touch[t][r], on);
            EXPECT_EQ(f.snap[t][r], on);
            EXPECT_EQ(f.counts[t][r], on ? 500 + 10 * t + r : 0);
            EXPECT_EQ(f.ltas[t][r], on ? 500 + 10 * t + r : 0);
        }

    // 0x03FF sets all ten Rx bits in both rows, so the row swap that follows is seen with every
    // channel on.
    chip.busWrite({0x17, 0x03, 0xFF, 0x03, 0xFF});
    chip.busWrite({0x50, 0x02});
    chip.nextFrame();
    f = chip.lastFrameContent();
    // The row swap is checked on the unique values: Tx1 Rx2's 500 + 10 + 2 = 512 now sits in row
    // 0.
    EXPECT_EQ(f.counts[0][2], 512) << "Tx1's counts come first";
    EXPECT_EQ(f.counts[1][2], 502);
}

TEST(ChipChannelSetup, TouchesMoveOverTheTrackpadAndPowerUpRestoresTheModelsArea)
{
    sim::SimulatedChip chip;
    chip.setModel(sim::Model::ZRC787); // 5 x 5 after power-up
    // In the $15 order of Rxs, Txs, trackpad Rxs and trackpad Txs, this write gives 8 Rxs, 2 Txs
    // and a trackpad of 3 Rxs by 2 Txs.
    chip.busWrite({0x15, 8, 2, 3, 2});
    sim::ChipGeometry g = chip.geometry();
    EXPECT_EQ(std::make_pair(g.txs, g.rxs), std::make_pair(2, 8));
    EXPECT_EQ(std::make_pair(g.trackTxs, g.trackRxs), std::make_pair(2, 3));
    // This runs 35 frames (i = 0, 7, ..., 238). By the nearest-channel rule r = (x + 128) / 256,
    // any x up to 512 keeps the finger's Rx at 2 or below.
    for (int i = 0; i < 240; i += 7) {
        chip.nextFrame();
        for (const sim::Touch& t : chip.lastFrameContent().touches)
            EXPECT_LE(t.x, 2 * 256) << "the finger stays over Rx0..Rx2";
    }

    chip.busWrite({0x50, 0x04});
    g = chip.geometry();
    EXPECT_EQ(std::make_pair(g.trackTxs, g.trackRxs), std::make_pair(2, 8)) << "two trackpads: all of the area";

    // Channels are switched off before power-off, so the check also covers $17 being cleared, and
    // not only the totals and the trackpad blocks.
    chip.busWrite({0x17, 0x00, 0x00});
    chip.powerChanged(false);
    g = chip.geometry();
    EXPECT_EQ(std::make_tuple(g.txs, g.rxs, g.trackTxs, g.trackRxs), std::make_tuple(5, 5, 5, 5));
    EXPECT_TRUE(chip.registerBlock(0x17).empty());
    EXPECT_TRUE(chip.registerBlock(0x50).empty());
}
