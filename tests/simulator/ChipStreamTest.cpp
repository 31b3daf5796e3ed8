// The simulated chip's frames through the real path: dongle, virtual bus, reading thread, joining, events.
#include "StreamLayout.h"
#include "simulator/SimulatedChip.h"
#include "support/DongleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Returns the 16-bit value at byte at, high byte first, which is the order the frame blocks use.
int word(const std::vector<std::uint8_t>& f, int at)
{
    return f[static_cast<std::size_t>(at)] << 8 | f[static_cast<std::size_t>(at) + 1];
}
} // namespace

TEST(ChipStream, FramesDecodeBackToTheScript)
{
    struct Case {
        const char* name;
        TStreamChoice choice;
        TStreamRequests requests;
        int touches;
    };
    // Switches counts and LTA on. The proximity-mode case adds DoPM on top of the same choice.
    TStreamChoice all;
    all.CS = all.LTA = true;
    TStreamRequests pm;
    pm.DoPM = true;
    const Case cases[] = {{"defaults", {}, {}, 5}, {"counts and LTA", all, {}, 5}, {"proximity mode", all, pm, 5}};
    for (const Case& c : cases) {
        DongleRig rig;
        auto dongle = rig.plug();
        auto chip = std::make_shared<sim::SimulatedChip>();
        dongle->attachChip(chip);
        rig.tool->SetCurrentDevice(0);
        std::uint32_t version = 0;
        rig.tool->GetUBFWVersion(version);

        TStreamLayout layout;
        auto bytes = std::make_unique<TKvrByteArray>();
        // The host lays out the stream for 15 Txs, 10 Rxs and 5 touches, which are the totals of a
        // chip built without setModel.
        ComputeStreamLayout(c.choice, c.requests, 15, 10, c.touches, false, layout, *bytes);
        ASSERT_EQ(rig.tool->SetLongStreamingLength(static_cast<std::uint16_t>(layout.StreamLength)), 0);
        ASSERT_EQ(rig.tool->StartLongStreaming(*bytes), 0);

        std::vector<std::vector<std::uint8_t>> frames;
        rig.tool->OnStreaming = [&](std::uint16_t size, std::uint8_t, const std::uint8_t* data) {
            frames.emplace_back(data, data + size);
        };
        // Geometry and the chip's own layout are read after streaming starts, once the chip has
        // parsed the set-up bytes.
        const sim::ChipGeometry geometry = chip->geometry();
        const sim::StreamLayout simLayout = chip->layout();
        dongle->stepFrames(30);
        ASSERT_TRUE(rig.dispatcher.pumpUntil([&] { return frames.size() >= 30; })) << c.name;

        for (std::size_t k = 0; k < frames.size(); ++k) {
            const auto& f = frames[k];
            // The expected content is rebuilt from the circling script at step k. Frame k must
            // therefore be the chip's k-th frame, with none dropped or reordered on the way
            // through the dongle and reading thread.
            const sim::FrameContent content = sim::circlingTouchScript().at(k, geometry);
            const auto payload = sim::encodeFrame(content, simLayout, geometry);
            // Each delivered frame carries three bytes ahead of the payload, and the payload must
            // match the chip's own encoding byte for byte.
            ASSERT_TRUE(std::equal(payload.begin(), payload.end(), f.begin() + 3)) << c.name << " frame " << k;

            const int xy = layout.XYStartIndex;
            if (!content.touches.empty() && !c.requests.DoPM) {
                // The low three bits of the info byte count touches and hovers together.
                EXPECT_EQ(f[static_cast<std::size_t>(xy)] & 0x07, static_cast<int>(content.touches.size() + content.hovers.size()));
                EXPECT_EQ(f[static_cast<std::size_t>(xy) + 1], content.touches[0].id);
                EXPECT_EQ(word(f, xy + 2), content.touches[0].x);
                EXPECT_EQ(word(f, xy + 4), content.touches[0].y);
                EXPECT_EQ(word(f, xy + 6), content.touches[0].strength);
            }
            if (layout.CSActive) {
                // Tx3 Rx9 is word 3 x 10 + 9 = 39, at byte 78 of the counts block. Tx14 Rx8 is
                // word 148 of the LTA block.
                EXPECT_EQ(word(f, layout.CSStartIndex + 2 * (3 * 10 + 9)), content.counts[3][9]);
                EXPECT_EQ(word(f, layout.LTAStartIndex + 2 * (14 * 10 + 8)), content.ltas[14][8]);
            }
            if (layout.ProxActive) {
                // Rx8 and Rx9 in the first byte of the row word, Rx0 in bit 0 of the second.
                for (int t = 0; t < 15; ++t) {
                    const int row = word(f, layout.ProxStartIndex + 2 * t);
                    for (int r = 0; r < 10; ++r)
                        EXPECT_EQ(((row >> r) & 1) != 0, content.prox[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)]);
                }
            }
            if (layout.PMActive) {
                // The PM block is one status byte with prox in bit 0, followed by the count and
                // LTA words.
                EXPECT_EQ(f[static_cast<std::size_t>(layout.PMStartIndex)] & 1, content.pm.prox ? 1 : 0);
                EXPECT_EQ(word(f, layout.PMStartIndex + 1), content.pm.count);
                EXPECT_EQ(word(f, layout.PMStartIndex + 3), content.pm.lta);
            }
        }
    }
}
