// The scope's trace store against rows that really shift, and the feeding and read-out rules.
#include "ScopeAxis.h"
#include "ScopeFeed.h"
#include "ScopeTraceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// The store as twenty rows that move every point one place towards the start at each store past the window.
struct ShiftingRows {
    // The window length the store is checked against; the store's NrOfChartPoints is also expected
    // to settle at this value.
    static constexpr int kWindow = 5000;
    // Twenty rows of kWindow zeros each, so a slot never written reads (0, 0); y is copied from x
    // to get the same shape.
    std::vector<std::vector<double>> x = std::vector<std::vector<double>>(20, std::vector<double>(kWindow, 0.0));
    std::vector<std::vector<double>> y = x;
    // Frames counted so far, raised by the caller before each frame's adds; add pins it at kWindow
    // once the window has passed.
    long long fill = 0;
    // Set by the first add after fill passes kWindow, never by raising fill alone, so a long run
    // of frames without adds leaves it false.
    bool full = false;

    // Stores one point of row n for the current frame. Before the window fills, the point goes to
    // slot fill - 1, so frame 7 writes slot 6, and rows skipped in a frame keep zero there. Once
    // fill exceeds kWindow, for example 5001 at frame 5001, fill drops to 5000 and this row alone
    // moves one place towards the start before the point goes to slot 4999. With fill 0 nothing is
    // written.
    void add(int n, double px, double py)
    {
        auto& rx = x[static_cast<std::size_t>(n)];
        auto& ry = y[static_cast<std::size_t>(n)];
        if (fill > kWindow || full) {
            full = true;
            fill = kWindow;
            std::move(rx.begin() + 1, rx.end(), rx.begin());
            std::move(ry.begin() + 1, ry.end(), ry.begin());
        }
        if (fill > 0) {
            rx[static_cast<std::size_t>(fill - 1)] = px;
            ry[static_cast<std::size_t>(fill - 1)] = py;
        }
    }
    // Points shown per row: fill, capped at the window because fill can run past kWindow until the
    // next add pins it.
    int count() const { return static_cast<int>(std::min<long long>(fill, kWindow)); }
};

// Flattens the runs Points hands out for trace n into (X, Y) pairs in run order, so a store that
// splits a trace into several runs still compares equal to the reference's single row.
std::vector<std::pair<double, double>> visible(const ScopeTraceStore& store, int n)
{
    std::vector<std::pair<double, double>> out;
    for (const ScopeTraceStore::Run& run : store.Points(n))
        for (int i = 0; i < run.Count; ++i)
            out.emplace_back(run.X[i], run.Y[i]);
    return out;
}

// The reference's view of row n: the first count() slots, zeros included.
std::vector<std::pair<double, double>> visible(const ShiftingRows& rows, int n)
{
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < rows.count(); ++i)
        out.emplace_back(rows.x[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)],
                         rows.y[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)]);
    return out;
}

} // namespace

TEST(ScopeTraceStore, ShowsWhatShiftingRowsShow)
{
    // Which traces a frame stores: some always, some with gaps across the moment the window fills, some
    // only every third frame, some from late on, one never.
    const std::function<bool(int, long long)> stored = [](int n, long long f) {
        switch (n) {
        case 0: return true;
        // The second gap straddles frame 5000, where the window fills, so a missing point right at
        // the first shift is covered.
        case 1: return !(f >= 100 && f < 200) && !(f >= 4990 && f < 5010);
        case 2: return f % 3 == 0;
        case 3: return f >= 4000;
        case 4: return f > 6000;
        default: return false;
        }
    };
    constexpr int kTraced = 6; // the cases above; a shifting reference for all twenty would be slow
    ScopeTraceStore store;
    ShiftingRows rows;
    // Checkpoints just before, at and just after the window fills, then one far past it, where row
    // 0 has shifted 7000 times and traces 3 and 4 have begun.
    const long long checkpoints[] = {1, 4999, 5000, 5001, 12000};
    long long f = 0;
    for (long long checkpoint : checkpoints) {
        for (; f < checkpoint;) {
            ++f;
            // The fill level rises once per frame before any point of that frame, in the store and
            // in the reference alike.
            store.RaiseFillLevel();
            ++rows.fill;
            for (int n = 0; n < kTraced; ++n)
                if (stored(n, f)) {
                    // X is the frame number, unique per frame, so a point moved to the wrong slot
                    // shows in the comparison; Y keeps traces apart by n * 1000.
                    store.AddXY(n, static_cast<double>(f), static_cast<double>(n * 1000 + f % 997));
                    rows.add(n, static_cast<double>(f), static_cast<double>(n * 1000 + f % 997));
                }
        }
        EXPECT_EQ(store.Count(), rows.count()) << "frame " << f;
        // MaxPoints turns true on the same frame as the reference's full flag: 5001, not 5000.
        EXPECT_EQ(store.MaxPoints(), rows.full) << "frame " << f;
        for (int n = 0; n < kTraced; ++n)
            EXPECT_EQ(visible(store, n), visible(rows, n)) << "trace " << n << " at frame " << f;
    }
    // After the window has filled, the chart point count settles at the window length.
    EXPECT_EQ(store.NrOfChartPoints(), 5000);
    // Trace 5 never received a point, so the store reports no change for it.
    EXPECT_FALSE(store.Changed(5));
}

TEST(ScopeTraceStore, FillLevelHeldWhenFramesStoreNothing)
{
    // Frames that raise the fill level without a store (LTAs streamed, only count boxes ticked) for longer
    // than any int holds would have overflowed an unbounded count.
    ScopeTraceStore store;
    ShiftingRows rows;
    // 4998 frames leave two free slots before the window fills.
    for (int f = 1; f <= 4998; ++f) {
        store.RaiseFillLevel();
        ++rows.fill;
        store.AddXY(0, f, f);
        rows.add(0, f, f);
    }
    // Three million raises with no store; the reference's fill climbs by the same amount but, with
    // no add, its full flag stays false.
    for (int i = 0; i < 3'000'000; ++i)
        store.RaiseFillLevel();
    rows.fill += 3'000'000;
    // The store holds its fill level at one past the window, 5001, not 3,004,998, and shows 5000
    // points while MaxPoints is still false.
    EXPECT_EQ(store.NrOfChartPoints(), 5001);
    EXPECT_EQ(store.Count(), 5000);
    EXPECT_FALSE(store.MaxPoints());
    store.RaiseFillLevel();
    ++rows.fill;
    // The next store shifts once, as the reference does, and lands in the last slot with its large
    // X unchanged.
    store.AddXY(0, 9e12, 7);
    rows.add(0, 9e12, 7);
    EXPECT_EQ(visible(store, 0), visible(rows, 0));
    // Once a point is stored past the window, the count drops back to the window length.
    EXPECT_EQ(store.NrOfChartPoints(), 5000);
}

TEST(ScopeTraceStore, EmptiedTraceShowsNothingUntilItsNextPoint)
{
    ScopeTraceStore store;
    for (int f = 1; f <= 6000; ++f) {
        store.RaiseFillLevel();
        store.AddXY(3, f, 100 + f);
    }
    ASSERT_TRUE(store.TakeDirty(3));
    store.EmptyTrace(3);
    // Emptying marks the trace dirty again and leaves it with no points at all, not even zeros.
    EXPECT_TRUE(store.TakeDirty(3));
    EXPECT_EQ(store.PointCount(3), 0);
    EXPECT_TRUE(visible(store, 3).empty());
    store.RaiseFillLevel();
    store.AddXY(3, 6001, 5);
    const auto points = visible(store, 3);
    // The first point after emptying brings back a full window of 5000 points, the new one last.
    ASSERT_EQ(points.size(), 5000u);
    EXPECT_EQ(points.back(), std::make_pair(6001.0, 5.0));
    EXPECT_EQ(points.front(), std::make_pair(0.0, 0.0)); // nothing old comes back
    // Trace 4 was never touched, so it was never dirty.
    EXPECT_FALSE(store.TakeDirty(4));
}

namespace {

// One row of the feed table: the mode switches and tick boxes going in, then the bars, timer
// state, trace points and X movement expected out.
struct FeedCase {
    const char* name;
    // cs, lta and delta become CSOn, LTAOn and DeltaMode; bar, count and ltaBox become the three
    // tick-box sets; active becomes ActiveChannels.
    bool cs, lta, delta;
    std::array<bool, 10> bar, count, ltaBox;
    bool active;
    // Expected: bar values, LTA bars, timer, points (trace, value) in order, XPos advance.
    std::array<int, 10> barCS;
    bool ltaFilled;
    std::array<int, 10> barLTA;
    ScopeFeedResult::Timer timer;
    // (trace, Y) pairs in the order the feed emits them; count traces are numbered 0 to 9 and LTA
    // traces 10 to 19.
    std::vector<std::pair<int, int>> points;
    // Compared with both RaiseFillLevel and AdvanceXPos, which the table expects to move together.
    bool advance;
};

constexpr std::array<bool, 10> kAll = {true, true, true, true, true, true, true, true, true, true};
constexpr std::array<bool, 10> kNone = {};
// Only slots 0 and 1 ticked; aggregate initialisation leaves the other eight false.
constexpr std::array<bool, 10> kFirstTwo = {true, true};

// Slot k shows channel (k, 9 - k): count 1000 + 10k, LTA 1003 + 10k - 4 (k mod 2), so the deltas are -3 and 1
// in turn.
struct Tables {
    // Value-initialised, so every cell off the diagonal that slot k reads is zero.
    ScopeFeedInput::Table counts{};
    ScopeFeedInput::Table ltas{};
    Tables()
    {
        for (int k = 0; k < 10; ++k) {
            counts[static_cast<std::size_t>(k)][static_cast<std::size_t>(9 - k)] = static_cast<std::uint16_t>(1000 + 10 * k);
            ltas[static_cast<std::size_t>(k)][static_cast<std::size_t>(9 - k)] = static_cast<std::uint16_t>(1003 + 10 * k - 4 * (k % 2));
        }
    }
};

// Builds a feed input with every slot in use and slot k pointing at (k, 9 - k); the tick-box sets
// are left for the caller. Counts and LTAs point into t, so t must outlive the returned input.
ScopeFeedInput input(const Tables& t, bool cs, bool lta, bool delta)
{
    ScopeFeedInput in;
    in.Counts = &t.counts;
    in.LTAs = &t.ltas;
    for (int k = 0; k < 10; ++k) {
        in.Txs[static_cast<std::size_t>(k)] = k;
        in.Rxs[static_cast<std::size_t>(k)] = 9 - k;
    }
    in.SlotUsed = kAll;
    in.CSOn = cs;
    in.LTAOn = lta;
    in.DeltaMode = delta;
    return in;
}

// Lays out a per-slot function as the ten-value array the bars are compared with.
std::array<int, 10> values(std::function<int(int)> f)
{
    std::array<int, 10> a{};
    for (int k = 0; k < 10; ++k)
        a[static_cast<std::size_t>(k)] = f(k);
    return a;
}

} // namespace

TEST(ScopeFeed, BarsAndTracePointsTable)
{
    const Tables tables;
    const auto count = [](int k) { return 1000 + 10 * k; };
    const auto lta = [](int k) { return 1003 + 10 * k - 4 * (k % 2); };
    const auto delta = [&](int k) { return count(k) - lta(k); };
    const auto zero = [](int) { return 0; };
    // Wraps a per-slot value so that slots 2 to 9 read 0, as the unticked bars do in the two-box
    // case.
    const auto firstTwo = [](std::function<int(int)> f) { return [f](int k) { return k < 2 ? f(k) : 0; }; };
    using T = ScopeFeedResult::Timer;
    std::vector<std::pair<int, int>> counts, ltas, deltas, countsFirstTwo;
    for (int k = 0; k < 10; ++k) {
        counts.emplace_back(k, count(k));
        ltas.emplace_back(10 + k, lta(k));
        deltas.emplace_back(k, delta(k));
    }
    countsFirstTwo = {{0, count(0)}, {1, count(1)}};
    // Counts first, then LTAs: the feed emits every count trace before any LTA trace.
    std::vector<std::pair<int, int>> countsAndLtas = counts;
    countsAndLtas.insert(countsAndLtas.end(), ltas.begin(), ltas.end());

    // Rules the table pins down: with neither stream the timer stops and X stays; with no active
    // channel the bars still fill but no point is stored and X stays; in delta mode both bar sets
    // hold count minus LTA and only the count traces get points, carrying the delta.
    const FeedCase cases[] = {
        {"counts and LTAs", true, true, false, kAll, kAll, kAll, true, values(count), true, values(lta), T::On, countsAndLtas, true},
        {"counts only", true, false, false, kAll, kAll, kAll, true, values(count), false, {}, T::On, counts, true},
        {"LTAs only", false, true, false, kAll, kAll, kAll, true, values(zero), true, values(lta), T::On, ltas, true},
        {"neither", false, false, false, kAll, kAll, kAll, true, values(zero), false, {}, T::Off, {}, false},
        {"delta mode", true, true, true, kAll, kAll, kAll, true, values(delta), true, values(delta), T::On, deltas, true},
        // Without LTAs the count bars are 0 and the count traces take count minus the last LTAs held.
        {"delta mode without LTAs", true, false, true, kAll, kAll, kNone, true, values(zero), false, {}, T::On, deltas, true},
        {"delta mode without counts", false, true, true, kAll, kNone, kAll, true, values(zero), true, values(zero), T::On, {}, true},
        {"two bar and count boxes ticked", true, true, false, kFirstTwo, kFirstTwo, kNone, true, values(firstTwo(count)),
         true, values(firstTwo(lta)), T::On, countsFirstTwo, true},
        {"no box counts", true, true, false, kAll, kNone, kNone, false, values(count), true, values(lta), T::Off, {}, false},
    };
    for (const FeedCase& c : cases) {
        ScopeFeedInput in = input(tables, c.cs, c.lta, c.delta);
        in.BarTicked = c.bar;
        in.CountTicked = c.count;
        in.LTATicked = c.ltaBox;
        in.ActiveChannels = c.active;
        const ScopeFeedResult r = FeedScope(in);
        EXPECT_EQ(r.BarCS, c.barCS) << c.name;
        EXPECT_EQ(r.BarLTAFilled, c.ltaFilled) << c.name;
        // BarLTA is compared only when the table says it was filled; otherwise its contents go
        // unchecked.
        if (c.ltaFilled) {
            EXPECT_EQ(r.BarLTA, c.barLTA) << c.name;
        }
        EXPECT_EQ(r.UpdateTimer, c.timer) << c.name;
        EXPECT_EQ(r.RaiseFillLevel, c.advance) << c.name;
        EXPECT_EQ(r.AdvanceXPos, c.advance) << c.name;
        std::vector<std::pair<int, int>> points;
        // Only the first PointCount entries of Points hold points.
        for (int i = 0; i < r.PointCount; ++i)
            points.emplace_back(r.Points[static_cast<std::size_t>(i)].Trace, r.Points[static_cast<std::size_t>(i)].Y);
        EXPECT_EQ(points, c.points) << c.name;
    }
}

TEST(ScopeFeed, SlotsWithoutChannelOrOutsideTheTablesGetNoPoints)
{
    const Tables tables;
    ScopeFeedInput in = input(tables, true, true, false);
    in.BarTicked = in.CountTicked = in.LTATicked = kAll;
    in.SlotUsed = kAll;
    // Slots 8 and 9 are not in use, and slot 7 gets transmitter 15, outside the tables.
    in.SlotUsed[8] = in.SlotUsed[9] = false;
    in.Txs[7] = 15; // a slot read from a damaged file
    const ScopeFeedResult r = FeedScope(in);
    // Seven slots remain, each giving a count and an LTA point: 7 * 2 = 14.
    ASSERT_EQ(r.PointCount, 14);
    for (int i = 0; i < r.PointCount; ++i) {
        // Trace % 10 maps count trace k and LTA trace 10 + k both back to slot k.
        const int slot = r.Points[static_cast<std::size_t>(i)].Trace % 10;
        EXPECT_LT(slot, 7) << i;
    }
}

TEST(ScopeFeed, BarLabelRows)
{
    const Tables tables;
    struct Case {
        const char* name;
        bool cs, lta, delta;
        bool csShown, ltaShown, deltaShown;
    };
    const Case cases[] = {
        {"counts and LTAs", true, true, false, true, true, true},
        {"delta mode: only the delta row", true, true, true, false, false, true},
        {"counts only", true, false, false, true, false, false},
        {"LTAs only", false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        ScopeFeedInput in = input(tables, c.cs, c.lta, c.delta);
        in.BarTicked = kAll;
        // Slot 4 unticked: all three of its rows must be empty whatever the mode.
        in.BarTicked[4] = false;
        const BarLabelValues v = BarLabels(in);
        for (std::size_t k = 0; k < 10; ++k) {
            const bool ticked = k != 4;
            const int count = 1000 + 10 * static_cast<int>(k);
            const int lta = 1003 + 10 * static_cast<int>(k) - 4 * static_cast<int>(k % 2);
            // Rows not shown compare as nullopt, so a hidden row is absent rather than zero.
            EXPECT_EQ(v.CS[k], ticked && c.csShown ? std::optional<int>(count) : std::nullopt) << c.name << k;
            EXPECT_EQ(v.LTA[k], ticked && c.ltaShown ? std::optional<int>(lta) : std::nullopt) << c.name << k;
            EXPECT_EQ(v.Delta[k], ticked && c.deltaShown ? std::optional<int>(count - lta) : std::nullopt) << c.name << k;
        }
    }
    // A count below its LTA gives a negative delta.
    ScopeFeedInput in = input(tables, true, true, false);
    in.BarTicked = kAll;
    // Slot 0 holds count 1000 and LTA 1003.
    EXPECT_EQ(BarLabels(in).Delta[0], -3);
}

TEST(ScopeAxis, ReadOutAndXWindow)
{
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, 1.5 gives 2 and -0.5 gives 0.
    // The Y part follows a newline and a space.
    EXPECT_EQ(CoordinatesText(2.5, 3.5, true, true), QStringLiteral("X: 2\n Y: 4"));
    EXPECT_EQ(CoordinatesText(-0.5, 10.49, true, false), QStringLiteral("X: 0"));
    EXPECT_EQ(CoordinatesText(7, 1.5, false, true), QStringLiteral("Y: 2"));
    // With neither part chosen the text is empty.
    EXPECT_EQ(CoordinatesText(7, 1.5, false, false), QString());

    // XRange 100 before the window scrolled (XPos 0, maximum 600): -100..0; then 1000: 0..1000.
    const ScopeXWindow a = ScopeAxisWindow(100, 600, 0);
    EXPECT_EQ(a.Min, -100);
    EXPECT_EQ(a.Max, 0);
    const ScopeXWindow b = ScopeAxisWindow(1000, a.Max, 0);
    EXPECT_EQ(b.Min, 0);
    EXPECT_EQ(b.Max, 1000);
    // Far into a long run the window keeps its width exactly.
    const ScopeXWindow c = ScopeAxisWindow(600, 9e12, 9'000'000'000'123);
    // The width is compared rather than the bounds; near 9e12 a double still holds integers
    // exactly, so Max - Min must be exactly 600.
    EXPECT_EQ(c.Max - c.Min, 600);

    // Axis values print as plain integers, sign included.
    EXPECT_EQ(AxisValueText(2000), QStringLiteral("2000"));
    EXPECT_EQ(AxisValueText(-500), QStringLiteral("-500"));
}
