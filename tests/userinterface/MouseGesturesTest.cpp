// Mouse control's gestures as frame scripts through the frame decoder and the snap filter, with fake timers
// and the recording input sink: taps, double taps, drags, two-finger gestures, swipes, the pointer mover's
// bands and scaling, the remote keys and what is left held.
#include "FrameDecoder.h"
#include "MouseGestures.h"
#include "SnapSuppression.h"
#include "support/FakeGestureTimers.h"
#include "support/RecordingInputSink.h"
#include "support/XYFrames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

void PrintTo(const MousePoint& p, std::ostream* os)
{
    *os << '(' << p.X << ", " << p.Y << ')';
}

namespace {

constexpr int kMaxTouches = 5;
constexpr int kFrameMs = 10;

using Rec = XYRecord;

FrameLayoutSnapshot xyOnly()
{
    return XYOnlyLayout(kMaxTouches);
}

std::vector<std::uint8_t> xyFrame(const std::vector<Rec>& records)
{
    return XYFrame(static_cast<int>(records.size()), false, records, kMaxTouches);
}

// What the sink received, buttons, wheel and keys only: "L+", "L-", "R+", "R-", "W-3", "Enter+", "Enter-".
std::string actions(const std::vector<RecordingInputSink::Event>& events)
{
    std::string out;
    for (const auto& e : events) {
        std::string a;
        switch (e.kind) {
        case RecordingInputSink::Kind::Button: a = std::string(e.which == 0 ? "L" : "R") + (e.down ? "+" : "-"); break;
        case RecordingInputSink::Kind::Wheel: a = "W" + std::string(e.steps > 0 ? "+" : "") + std::to_string(e.steps); break;
        case RecordingInputSink::Kind::Key: {
            const char* name = e.virtualKey == VK_UP          ? "Up"
                               : e.virtualKey == VK_DOWN      ? "Down"
                               : e.virtualKey == VK_LEFT      ? "Left"
                               : e.virtualKey == VK_RIGHT     ? "Right"
                               : e.virtualKey == VK_RETURN    ? "Enter"
                               : e.virtualKey == VK_BROWSER_BACK ? "Back"
                               : e.virtualKey == VK_BROWSER_FORWARD ? "Forward"
                                                                    : "?";
            a = std::string(name) + (e.down ? "+" : "-");
            break;
        }
        default: continue;
        }
        out += (out.empty() ? "" : " ") + a;
    }
    return out;
}

// The frame handler's part for mouse control: decoder, snap filter on with a Pre-Snap Buffer of 5 (as
// switching mouse control on leaves it), the gesture step, the pointer mover; 10 ms between frames.
struct Rig {
    FakeGestureTimers timers;
    MouseGestures mouse{timers.factory()};
    FrameDecoder decoder;
    SnapSuppression filter;
    FrameLayoutSnapshot snapshot = xyOnly();
    RecordingInputSink sink;
    MouseOrientation orientation;
    MouseScreen screen{15, 10, 1600, 1000};

    Rig()
    {
        filter.SetActive(true);
        filter.SetPreSnap(5);
        filter.FSupCount = 0;
        mouse.FMouseCtrl = true;
    }

    void frame(const std::vector<Rec>& records)
    {
        const auto f = xyFrame(records);
        decoder.DecodeFrame(f.data(), f.size(), snapshot, true, false);
        const bool present = filter.Step(decoder, kMaxTouches);
        mouse.GestureStep(present, filter, decoder, kMaxTouches, orientation);
        mouse.MouseControlMove(decoder, filter.FSupressXY, kMaxTouches, orientation, screen);
        timers.advance(kFrameMs);
    }

    std::string actions() const { return ::actions(sink.events); }
};

// A step of a script: frames with the same touches, each frame moving them by (dx, dy).
struct Step {
    int frames;
    std::vector<Rec> touches;
    int dx = 0, dy = 0;
};

void play(Rig& rig, const std::vector<Step>& script)
{
    for (const Step& s : script) {
        std::vector<Rec> touches = s.touches;
        for (int n = 0; n < s.frames; ++n) {
            rig.frame(touches);
            for (Rec& t : touches) {
                t.x += s.dx;
                t.y += s.dy;
            }
        }
    }
}

Step touch(int frames, int x = 1000, int y = 1500, int dx = 0, int dy = 0)
{
    return {frames, {{1, x, y}}, dx, dy};
}

Step lift(int frames)
{
    return {frames, {}};
}

Step twoFingers(int frames, int x, int y, int dx = 0, int dy = 0)
{
    return {frames, {{1, x, y}, {2, x + 600, y}}, dx, dy};
}

// The pointer mover alone, with one touch (ID 1) counted, as the mouse control button leaves it.
struct MoverRig {
    FakeGestureTimers timers;
    MouseGestures mouse{timers.factory()};
    RecordingInputSink sink;
    FrameDecoder decoder;
    // 2304 x 3584 chip units on a screen of that size: one unit is one pixel.
    MouseScreen screen{15, 10, 2304, 3584};

    explicit MoverRig(int x = 1000, int y = 1000)
    {
        mouse.FMouseCtrl = true;
        mouse.FPrevMousePos = {-1, -1};
        decoder.FCurNumTouches = 1;
        decoder.CurXY_IDs[0] = 1;
        decoder.FXYInfo[1] = {x, y, 100, 1};
    }

    void move(bool suppressed = false, const MouseOrientation& orientation = {})
    {
        mouse.MouseControlMove(decoder, suppressed, kMaxTouches, orientation, screen);
    }
};

} // namespace

// The gesture table. The filter hands touches on 4 frames late, so a lift is seen 40 ms after it happens;
// a tap's click comes when the 250 ms tap window ends.
TEST(MouseGestures, GestureTable)
{
    struct Case {
        const char* name;
        std::vector<Step> script;
        const char* sent;
        MouseOrientation orientation{};
    };
    const Case cases[] = {
        {"tap", {touch(5), lift(30)}, "L+ L-"},
        {"tap moving 120 in X", {touch(5, 1000, 1500, 30), lift(30)}, ""},
        {"tap moving 99 in Y", {touch(4, 1000, 1500, 0, 33), lift(30)}, "L+ L-"},
        {"held past the tap window", {touch(30), lift(30)}, ""},
        {"double tap", {touch(5), lift(6), touch(3, 1100), lift(30)}, "L+ L- L+ L-"},
        {"double tap 250 away", {touch(5), lift(6), touch(3, 1250), lift(30)}, ""},
        // Past the 60 ms rest the pointer moves within the 150 ms window: still no button.
        {"double tap 250 away, moving", {touch(5), lift(6), touch(12, 1250, 1500, 15), lift(30)}, ""},
        {"tap and drag", {touch(5), lift(6), touch(20, 1020), touch(20, 1020, 1500, 15), lift(30)}, "L+ L-"},
        {"drag with a second touch 250 away", {touch(5), lift(6), touch(20, 1250), touch(20, 1250, 1500, 15), lift(30)},
         ""},
        {"two-finger tap", {touch(3), twoFingers(5, 1000, 1500), lift(30)}, "R+ R-"},
        {"two fingers down together", {twoFingers(5, 1000, 1500), lift(30)}, "R+ R-"},
        // Without delay the fingers are counted at once: the swipe runs from where they came down, not from
        // the tap before it.
        {"two fingers down together, no delay", {touch(5, 3000), lift(30), twoFingers(5, 1000, 1500, 40), lift(30)},
         "L+ L- Forward+ Forward-", {false, false, false, 1}},
        {"swipe right", {twoFingers(6, 1000, 1500), twoFingers(5, 1000, 1500, 40), lift(30)}, "Forward+ Forward-"},
        {"swipe left", {twoFingers(6, 1000, 1500), twoFingers(5, 1000, 1500, -40), lift(30)}, "Back+ Back-"},
        {"swipe right, Flip X", {twoFingers(6, 1000, 1500), twoFingers(5, 1000, 1500, 40), lift(30)}, "Back+ Back-",
         {false, true, false, 5}},
        {"swipe along Y with Swop XY", {twoFingers(6, 1000, 1500), twoFingers(5, 1000, 1500, 0, 40), lift(30)},
         "Forward+ Forward-", {true, false, false, 5}},
        {"second finger joins and swipes", {touch(3), twoFingers(4, 1000, 1500), twoFingers(5, 1000, 1500, -40), lift(30)},
         "Back+ Back-"},
        {"far coordinates start no touch", {touch(5, 20000), lift(30)}, ""},
        {"tap behind a hover point", {{5, {{0x81, 500, 500, 0}, {1, 1000, 1500}}}, lift(30)}, "L+ L-"},
        {"tap behind an ignored record", {{5, {{0x10, 500, 500}, {1, 1000, 1500}}}, lift(30)}, "L+ L-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.orientation = c.orientation;
        rig.filter.SetPreSnap(c.orientation.PreSnap);
        play(rig, c.script);
        EXPECT_EQ(rig.actions(), c.sent);
        EXPECT_FALSE(rig.mouse.ButtonHeld());
        EXPECT_FALSE(rig.mouse.TapTimer->isActive());
        EXPECT_FALSE(rig.mouse.Tap2Timer->isActive());
    }
}

// The drag holds the button while the pointer moves and lets it go at the lift; nothing clicks afterwards.
TEST(MouseGestures, DragMovesThePointerWithTheButtonDown)
{
    Rig rig;
    play(rig, {touch(5), lift(6), touch(20, 1020)});
    EXPECT_EQ(rig.actions(), "L+");
    EXPECT_TRUE(rig.mouse.ButtonHeld());
    rig.sink.events.clear();
    play(rig, {touch(20, 1020, 1500, 15)});
    int moved = 0;
    for (const auto& e : rig.sink.events) {
        ASSERT_EQ(e.kind, RecordingInputSink::Kind::MoveBy);
        moved += e.x;
    }
    EXPECT_GT(moved, 50);
    rig.sink.events.clear();
    play(rig, {lift(40), touch(30, 1500), lift(40)});
    EXPECT_EQ(rig.actions(), "L-");
}

// Two fingers moving along Y: the followed touch at 60, 180 and 700 from where the fingers came down gives
// -120, -360 and -1440; back to 640 gives +120. Flip Y turns them round.
TEST(MouseGestures, SwipeUpOrDownTurnsTheWheel)
{
    for (bool flipY : {false, true}) {
        SCOPED_TRACE(flipY ? "Flip Y" : "plain");
        Rig rig;
        rig.orientation.FlipY = flipY;
        play(rig, {twoFingers(6, 1000, 1500)});
        for (int y : {1560, 1680, 2200, 2140})
            rig.frame({{1, 1000, y}, {2, 1600, y}});
        play(rig, {lift(30)});
        EXPECT_EQ(rig.actions(), flipY ? "W+1 W+3 W+12 W-1" : "W-1 W-3 W-12 W+1");
    }
}

TEST(MouseGestures, SwipeScrollSteps)
{
    struct Case {
        int lastSent, distance;
        int steps; // 0: nothing sent
    };
    const Case cases[] = {
        {0, 50, 0},     {0, 51, -1},    {0, 101, -3},  {0, 201, -8},   {0, 401, -12},
        {0, -60, 1},    {60, 180, -3},  {180, 700, -12}, {700, 640, 1}, {700, 700, 0},
        {-200, -250, 0}, {-200, -251, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastSent << " -> " << c.distance);
        for (bool invert : {false, true}) {
            FakeGestureTimers timers;
            MouseGestures mouse(timers.factory());
            RecordingInputSink sink;
            mouse.FSwipeDeltaX = c.lastSent;
            mouse.SwipeScroll(invert, 1000 + c.distance, 1000);
            if (c.steps == 0) {
                EXPECT_TRUE(sink.events.empty());
                EXPECT_EQ(mouse.FSwipeDeltaX, c.lastSent);
            } else {
                ASSERT_EQ(sink.events.size(), 1u);
                EXPECT_EQ(sink.events[0].steps, invert ? -c.steps : c.steps);
                EXPECT_EQ(mouse.FSwipeDeltaX, c.distance);
            }
        }
    }
}

// Switching off, closing, stopping, pausing or unplugging all come down to ReleaseAll: from any gesture
// state the held button goes up and no timer is left to click later.
TEST(MouseGestures, ReleaseLeavesNothingHeldAndNothingPending)
{
    struct Case {
        const char* name;
        std::vector<Step> script;
        const char* before;
    };
    const Case cases[] = {
        {"during a drag", {touch(5), lift(6), touch(30, 1020)}, "L+"},
        {"in a tap window", {touch(5), lift(6)}, ""},
        {"in a double-tap window", {touch(5), lift(6), touch(3, 1100)}, ""},
        {"moving with the button down", {touch(5), lift(6), touch(8, 1020), touch(6, 1020, 1500, 20)}, "L+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        play(rig, c.script);
        EXPECT_EQ(rig.actions(), c.before);
        rig.mouse.ReleaseAll();
        rig.timers.advance(1000);
        const std::string after = rig.actions().substr(std::string(c.before).size());
        EXPECT_EQ(after, std::string(c.before).empty() ? "" : " L-");
        EXPECT_FALSE(rig.mouse.ButtonHeld());
        for (const auto* timer : {&rig.mouse.TapTimer, &rig.mouse.Tap2Timer, &rig.mouse.StayTimer})
            EXPECT_FALSE((*timer)->isActive());
        // The finger still down after a pause: a new gesture starts cleanly.
        rig.sink.events.clear();
        play(rig, {touch(5, 3000), lift(30)});
        EXPECT_EQ(rig.actions(), "L+ L-");
    }
}

// A tap whose window a snap release ended sends no click; the pending tap is gone for the next touch too.
TEST(MouseGestures, ClickReleaseEndsTheTapWindow)
{
    Rig rig;
    play(rig, {touch(5), lift(5)});
    rig.mouse.ClickReleased();
    play(rig, {lift(30), touch(40, 2000), lift(30)});
    EXPECT_EQ(rig.actions(), "");
}

// Distance from the last position (screen pixels) to the step sent twice, with the smoothing of its band.
TEST(MouseGestures, MoverBands)
{
    struct Case {
        int distance;
        int step;     // sent twice; 0: nothing
        int position; // where the mover now believes the pointer is
    };
    const Case cases[] = {
        {2, 0, 1000},    {3, 0, 1000},     {4, 1, 1004},     {10, 3, 1011},    {20, 5, 1021},
        {-10, -3, 989},  {21, 10, 1031},   {100, 49, 1148},  {599, 296, 1889}, {600, 297, 1891},
        {601, 297, 1892}, {700, 0, 1693},  {-700, 0, 307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        MoverRig rig;
        rig.move();
        EXPECT_TRUE(rig.sink.events.empty());
        rig.decoder.FXYInfo[1].X = 1000 + c.distance;
        rig.move();
        if (c.step == 0) {
            EXPECT_TRUE(rig.sink.events.empty());
        } else {
            ASSERT_EQ(rig.sink.events.size(), 2u);
            for (const auto& e : rig.sink.events) {
                EXPECT_EQ(e.kind, RecordingInputSink::Kind::MoveBy);
                EXPECT_EQ(e.x, c.step);
                EXPECT_EQ(e.y, 0);
            }
        }
        EXPECT_EQ(rig.mouse.FPrevMousePos, (MousePoint{c.position, 1000}));
    }
}

// Chip units to screen pixels: flips, the axis swap, a one-channel axis, halves to even.
TEST(MouseGestures, MoverScalesToTheScreen)
{
    struct Case {
        const char* name;
        MouseOrientation orientation;
        MouseScreen screen;
        int x, y; // chip units
        MousePoint pixel;
    };
    const Case cases[] = {
        {"plain", {}, {15, 10, 1600, 1000}, 576, 896, {400, 250}},
        {"Flip X", {false, true, false, 5}, {15, 10, 1600, 1000}, 576, 896, {1200, 250}},
        {"Flip Y", {false, false, true, 5}, {15, 10, 1600, 1000}, 576, 896, {400, 750}},
        {"Swop XY", {true, false, false, 5}, {15, 10, 1600, 1000}, 576, 896, {400, 250}},
        {"Swop XY and Flip X", {true, true, false, 5}, {15, 10, 1600, 1000}, 576, 896, {1200, 250}},
        {"one Rx channel spans 256", {}, {15, 1, 1600, 1000}, 128, 896, {800, 250}},
        {"2.5 rounds to 2", {}, {15, 10, 1152, 1000}, 5, 0, {2, 0}},
        {"3.5 rounds to 4", {}, {15, 10, 1152, 1000}, 7, 0, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoverRig rig(c.x, c.y);
        rig.screen = c.screen;
        rig.move(false, c.orientation);
        EXPECT_EQ(rig.mouse.FCurMousePos, c.pixel);
    }
}

// Nothing moves while the output is blanked, a swipe runs, the pointer rests after a touch-down, no touch
// is counted or a snap is held; the next move starts from wherever the touch is then.
TEST(MouseGestures, MoverHoldsStill)
{
    struct Case {
        const char* name;
        bool suppressed, swipe, stay, noTouch, snap;
    };
    const Case cases[] = {
        {"suppressed", true, false, false, false, false}, {"swipe", false, true, false, false, false},
        {"stay timer", false, false, true, false, false}, {"no touch", false, false, false, true, false},
        {"snap held", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoverRig rig;
        rig.move();
        EXPECT_EQ(rig.mouse.FFirstDownID, 1);
        rig.decoder.FXYInfo[1].X = 1100;
        rig.mouse.FSwipeTap = c.swipe;
        if (c.stay)
            rig.mouse.StayTimer->start();
        if (c.noTouch)
            rig.decoder.FCurNumTouches = 0;
        rig.decoder.FClick = c.snap;
        rig.move(c.suppressed);
        EXPECT_TRUE(rig.sink.events.empty());
        EXPECT_EQ(rig.mouse.FPrevMousePos, (MousePoint{-1, -1}));
        EXPECT_EQ(rig.mouse.FFirstDownID, -1);
    }
}

// One touch whose ID changes: the pointer follows the new one. With two touches only the first one down
// moves it; a hover point alone starts the position afresh.
TEST(MouseGestures, MoverFollowsTheFirstTouch)
{
    MoverRig rig;
    MouseGestures& mouse = rig.mouse;
    FrameDecoder& decoder = rig.decoder;
    rig.move();
    EXPECT_EQ(mouse.FFirstDownID, 1);

    decoder.FCurNumTouches = 2;
    decoder.CurXY_IDs[1] = 2;
    decoder.FXYInfo[2] = {500, 500, 100, 2};
    rig.move();
    EXPECT_EQ(mouse.FFirstDownID, 1);
    EXPECT_EQ(mouse.FPrevMousePos, (MousePoint{1000, 1000}));

    decoder.FCurNumTouches = 1;
    decoder.CurXY_IDs[0] = 2;
    rig.move();
    EXPECT_EQ(mouse.FFirstDownID, 2);
    rig.sink.events.clear();
    decoder.FXYInfo[2].X = 510;
    rig.move();
    ASSERT_FALSE(rig.sink.events.empty());
    EXPECT_GT(rig.sink.events[0].x, 0);

    decoder.CurXY_IDs[0] = 6; // a hover point ($81 with five touches)
    rig.move();
    EXPECT_EQ(mouse.FPrevMousePos, (MousePoint{-1, -1}));
    decoder.CurXY_IDs[0] = 0x90; // no touch entry at all
    rig.move();
    EXPECT_EQ(mouse.FPrevMousePos, (MousePoint{-1, -1}));
}

// Each key channel sends its key once per press, however often the display update calls.
TEST(MouseGestures, RemoteKeysOncePerPress)
{
    struct Case {
        int tx, rx;
        const char* key;
    };
    const Case cases[] = {{0, 2, "Up"}, {3, 2, "Down"}, {2, 4, "Left"}, {2, 0, "Right"}, {2, 2, "Enter"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FakeGestureTimers timers;
        MouseGestures mouse(timers.factory());
        RecordingInputSink sink;
        FrameDecoder::ChannelTable<bool> clicks{};
        clicks[static_cast<std::size_t>(c.tx)][static_cast<std::size_t>(c.rx)] = true;
        clicks[7][7] = true; // not a key channel
        for (int frame = 0; frame < 50; ++frame)
            mouse.RemoteKeys(clicks);
        const std::string once = std::string(c.key) + "+ " + c.key + "-";
        EXPECT_EQ(actions(sink.events), once);
        clicks = {};
        mouse.RemoteKeys(clicks);
        clicks[static_cast<std::size_t>(c.tx)][static_cast<std::size_t>(c.rx)] = true;
        mouse.RemoteKeys(clicks);
        EXPECT_EQ(actions(sink.events), once + " " + once);
    }
}
