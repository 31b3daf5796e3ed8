// The snap filter as frame scripts through the frame decoder: delay, blanking around a snap, touches that
// come and go during the hold, counts above the touch maximum and IDs that map nowhere.
#include "FrameDecoder.h"
#include "SnapSuppression.h"
#include "support/XYFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxTouches = 5;

using Rec = XYRecord;

FrameLayoutSnapshot xyOnly(int maxTouches = kMaxTouches)
{
    return XYOnlyLayout(maxTouches);
}

std::vector<std::uint8_t> xyFrame(int count, bool snap, const std::vector<Rec>& records, int maxTouches = kMaxTouches)
{
    return XYFrame(count, snap, records, maxTouches);
}

// The decoder and the filter as the frame handler runs them.
struct Rig {
    FrameDecoder decoder;
    SnapSuppression filter;
    FrameLayoutSnapshot snapshot = xyOnly();

    Rig(int pre, int after)
    {
        filter.SetActive(true);
        EXPECT_TRUE(filter.SetPreSnap(pre));
        EXPECT_TRUE(filter.SetAfterSnap(after));
        filter.FSupCount = 0;
    }

    bool feed(const std::vector<std::uint8_t>& f)
    {
        decoder.DecodeFrame(f.data(), f.size(), snapshot, filter.FSupActive, false);
        return filter.Step(decoder, snapshot.MaxMultiTouches);
    }

    // The X coordinates of the touches handed on, in slot order.
    std::vector<int> output() const
    {
        std::vector<int> xs;
        for (int i = 0; i < decoder.FCurNumTouches; ++i)
            xs.push_back(decoder.FXYInfo[decoder.CurXY_IDs[static_cast<std::size_t>(i)]].X);
        return xs;
    }
};

// Frame n carries touch 1 at X = 1000 + n, so the output names the frame it came from.
std::vector<std::uint8_t> numbered(int n, bool snap, std::vector<Rec> more = {})
{
    std::vector<Rec> recs{{1, static_cast<std::uint16_t>(1000 + n), 50, 100}};
    recs.insert(recs.end(), more.begin(), more.end());
    return xyFrame(static_cast<int>(recs.size()), snap, recs);
}

} // namespace

// Every frame outside the blanking either hands on the frame P - 1 before it or, while the history is not
// yet filled, nothing; frames S to E + A are blanked.
TEST(SnapSuppression, DelayAndBlankingFollowTheSnapBit)
{
    struct Case {
        const char* name;
        int pre, after;
        int snapFirst, snapLast; // -1: no snap
        int probe, probeSource;  // frame probe hands on frame probeSource
    };
    const Case cases[] = {
        {"delay 1 holds nothing back", 1, 25, -1, -1, 50, 50},
        {"delay 1 with a snap", 1, 25, 100, 100, 126, 126},
        {"the example: a snap at frame 100", 15, 25, 100, 100, 126, 112},
        {"a snap held for frames 100 to 140", 15, 25, 100, 140, 166, 152},
        {"no frames after the snap", 15, 0, 100, 100, 101, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.pre, c.after);
        const int blankFirst = c.snapFirst;
        const int blankLast = c.snapFirst < 0 ? -1 : c.snapLast + c.after;
        for (int n = 0; n <= 200; ++n) {
            const bool snap = c.snapFirst >= 0 && n >= c.snapFirst && n <= c.snapLast;
            const bool present = rig.feed(numbered(n, snap));
            SCOPED_TRACE(testing::Message() << "frame " << n);
            const bool blank = c.snapFirst >= 0 && n >= blankFirst && n <= blankLast;
            ASSERT_EQ(rig.filter.FSupressXY, blank);
            EXPECT_EQ(present, !blank);
            if (blank)
                continue;
            const int source = n - (c.pre - 1);
            if (source < 0) {
                EXPECT_EQ(rig.output(), std::vector<int>{});
            } else if (c.snapFirst >= 0 && source > c.snapFirst - c.pre && source <= blankLast + 1 - c.pre) {
                ADD_FAILURE() << "frame " << source << " is handed on although it lies around the snap";
            } else {
                EXPECT_EQ(rig.output(), std::vector<int>{1000 + source});
            }
            if (n == c.probe) {
                EXPECT_EQ(source, c.probeSource);
            }
        }
    }
}

TEST(SnapSuppression, FrameAfterASnapRaisesWasClick)
{
    Rig rig(15, 25);
    rig.feed(numbered(0, true));
    EXPECT_FALSE(rig.filter.FWasClick);
    rig.feed(numbered(1, false));
    EXPECT_TRUE(rig.filter.FWasClick);

    // The counters follow the snap bit with the filter off too, so switching it on during a snap blanks at once.
    Rig off(15, 25);
    off.filter.SetActive(false);
    off.feed(numbered(0, true));
    EXPECT_FALSE(off.filter.FSupressXY);
    off.filter.SetActive(true);
    off.feed(numbered(1, false));
    EXPECT_TRUE(off.filter.FSupressXY);
    EXPECT_EQ(off.filter.FSupCount, 24);
}

TEST(SnapSuppression, TouchesThatComeAndGoDuringTheHoldAreNeverHandedOn)
{
    Rig rig(15, 25);
    std::vector<int> secondSeen;
    std::optional<int> thirdFirstSeen;
    for (int n = 0; n <= 160; ++n) {
        std::vector<Rec> more;
        if (n >= 103 && n <= 108)
            more.push_back({2, 7000, 60, 90}); // touches down and lifts inside the frames never handed on
        if (n >= 118)
            more.push_back({3, 8000, 70, 80}); // touches down during the blanking and stays
        rig.feed(numbered(n, n == 100, more));
        for (int x : rig.output()) {
            if (x == 7000)
                secondSeen.push_back(n);
            if (x == 8000 && !thirdFirstSeen)
                thirdFirstSeen = n;
        }
    }
    EXPECT_TRUE(secondSeen.empty());
    ASSERT_TRUE(thirdFirstSeen.has_value());
    EXPECT_EQ(*thirdFirstSeen, 118 + 14);
    // Entry 0 is always this frame; the gesture machine reads it and entry 3 directly.
    EXPECT_EQ(rig.filter.FSupBuf[0].XY[1].X, 1160);
    EXPECT_EQ(rig.filter.FSupBuf[3].XY[1].X, 1157);
}

// More touches than the maximum, slots past the count, hover points and IDs that map nowhere: nothing is
// stored or handed on outside the tables, and only real touches count as present.
TEST(SnapSuppression, RecordsAreRangeCheckedBeforeTheyAreStored)
{
    struct Case {
        const char* name;
        int count;
        std::vector<Rec> records;
        int countHandedOn;
        bool touchPresent;
        std::vector<int> ids; // CurXY_IDs of the first slots
    };
    const Case cases[] = {
        {"seven claimed, five records", 7,
         {{1, 11, 1, 1}, {2, 12, 1, 1}, {3, 13, 1, 1}, {4, 14, 1, 1}, {5, 15, 1, 1}}, 5, true, {1, 2, 3, 4, 5}},
        {"a slot past the count is not stored", 1, {{2, 12, 1, 1}, {3, 13, 1, 1}}, 1, true, {2, 0}},
        {"hover point", 1, {{0x81, 21, 1, 0}}, 1, false, {6}},
        {"IDs that map nowhere", 3, {{0x7F, 31, 1, 1}, {0x90, 32, 1, 1}, {0, 33, 1, 1}}, 3, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1, 25);
        const bool present = rig.feed(xyFrame(c.count, false, c.records));
        EXPECT_EQ(present, c.touchPresent);
        EXPECT_EQ(rig.decoder.FDrawTouch, c.touchPresent);
        EXPECT_EQ(rig.decoder.FCurNumTouches, c.countHandedOn);
        EXPECT_EQ(rig.filter.FSupBuf[0].Count, c.countHandedOn);
        for (std::size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(rig.decoder.CurXY_IDs[i], c.ids[i]) << "slot " << i;
    }

    // The hover point is stored under its mapped ID, which its record carries too.
    Rig hover(1, 25);
    hover.feed(xyFrame(1, false, {{0x81, 21, 22, 0}}));
    EXPECT_EQ(hover.decoder.FXYInfo[6].X, 21);
    EXPECT_EQ(hover.decoder.FXYInfo[6].ID, 6);
    // The record past the count left no trace.
    Rig past(1, 25);
    past.feed(xyFrame(1, false, {{2, 12, 1, 1}, {3, 13, 1, 1}}));
    EXPECT_EQ(past.filter.FSupBuf[0].XY[3].X, 0);
    EXPECT_EQ(past.decoder.FXYInfo[3].X, 0);
}

TEST(SnapSuppression, BlankedFrameKeepsTheOldIDsAndHandsOnItsOwnCount)
{
    Rig rig(1, 25);
    rig.feed(xyFrame(2, false, {{2, 12, 1, 1}, {1, 11, 1, 1}}));
    rig.feed(xyFrame(7, true, {{1, 11, 1, 1}, {2, 12, 1, 1}, {3, 13, 1, 1}, {4, 14, 1, 1}, {5, 15, 1, 1}}));
    EXPECT_TRUE(rig.filter.FSupressXY);
    EXPECT_EQ(rig.decoder.FCurNumTouches, 5); // held to the maximum
    EXPECT_EQ(rig.decoder.CurXY_IDs[0], 2);
    EXPECT_EQ(rig.decoder.CurXY_IDs[1], 1);
    EXPECT_EQ(rig.decoder.FXYInfo[2].X, 0); // the decoder cleared the coordinates
}

TEST(SnapSuppression, SwitchingOffDuringBlankingShowsTheNextFrameAtOnce)
{
    Rig rig(15, 25);
    for (int n = 0; n <= 105; ++n)
        rig.feed(numbered(n, n == 100));
    ASSERT_TRUE(rig.filter.FSupressXY);
    rig.filter.SetActive(false);
    EXPECT_TRUE(rig.feed(numbered(106, false, {{0x81, 500, 1, 0}})));
    EXPECT_FALSE(rig.filter.FSupressXY);
    EXPECT_EQ(rig.output(), (std::vector<int>{1106, 500}));
    EXPECT_EQ(rig.decoder.FXYInfo[6].ID, 0x81); // the decoder's own path keeps the hover's ID byte
}

TEST(SnapSuppression, LengthsAreTakenOnlyInTheirRanges)
{
    SnapSuppression f;
    for (int v : {0, 51, -1})
        EXPECT_FALSE(f.SetPreSnap(v)) << v;
    EXPECT_EQ(f.PRE_SNAP_SUP, 15);
    EXPECT_TRUE(f.SetPreSnap(50));
    EXPECT_TRUE(f.SetPreSnap(1));
    EXPECT_EQ(f.PRE_SNAP_SUP, 1);
    for (int v : {-1, 501})
        EXPECT_FALSE(f.SetAfterSnap(v)) << v;
    EXPECT_TRUE(f.SetAfterSnap(0));
    EXPECT_EQ(f.AFT_SNAP_SUP, 0);

    // A length written straight into the field is still held to the history.
    f.PRE_SNAP_SUP = 80;
    f.SetActive(true);
    f.FSupCount = 0;
    FrameDecoder d;
    const std::vector<std::uint8_t> frame = numbered(0, false);
    d.DecodeFrame(frame.data(), frame.size(), xyOnly(), true, false);
    f.Step(d, kMaxTouches);
    EXPECT_EQ(d.FCurNumTouches, 0); // entry 49 is still empty
}
