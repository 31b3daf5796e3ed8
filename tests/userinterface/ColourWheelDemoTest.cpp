// The colour wheel demo's arithmetic: picker points, the circle clamp, zones, bars, knob, the driving touch.
#include "ColourWheelDemo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ColourWheelDemo, TouchToPickerPoint)
{
    struct Case {
        const char* name;
        WheelTouchInput in;
        bool inRange;
        int x, y, realX, realY;
    };
    // A trackpad of 10 x 5 spans 2048 (Tx) by 1024 (Rx) on a 385 x 385 picker.
    const auto pad = [](std::int32_t cx, std::int32_t cy) {
        WheelTouchInput in;
        in.ChipX = cx;
        in.ChipY = cy;
        in.TrackTxs = 10;
        in.TrackRxs = 5;
        in.Width = in.Height = 385;
        return in;
    };
    WheelTouchInput swapped = pad(1024, 512);
    swapped.SwopXY = true; // a runs over the Tx span, b over the Rx span
    WheelTouchInput flipped = pad(0, 0);
    flipped.FlipX = flipped.FlipY = true;
    WheelTouchInput twoRows = pad(512, 128);
    twoRows.TrackTxs = 2; // (2 - 2) x 256 would divide by zero
    WheelTouchInput oneColumn = pad(128, 1024);
    oneColumn.TrackRxs = 1;
    const Case cases[] = {
        {"origin: offset clamps to 0", pad(0, 0), true, 0, 0, 0, 0},
        {"centre (halves round to even)", pad(512, 1024), true, 187, 191, 192, 192},
        {"no swap", pad(1024, 512), true, 385, 0, 385, 96},
        {"far corner clamps to the picker", pad(1024, 2048), true, 385, 385, 385, 385},
        {"swap", swapped, true, 2, 385, 96, 385},
        {"flips", flipped, true, 385, 385, 385, 385},
        {"two Tx rows span one pitch", twoRows, true, 187, 191, 192, 192},
        {"one Rx column spans one pitch", oneColumn, true, 187, 191, 192, 192},
        {"beyond 1000 ends the step", pad(3000, 100), false, 0, 0, 0, 0},
        {"below -1000 ends the step", pad(-3000, 100), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = WheelPointOf(c.in);
        ASSERT_EQ(p.has_value(), c.inRange);
        if (!p)
            continue;
        EXPECT_EQ(p->X, c.x);
        EXPECT_EQ(p->Y, c.y);
        EXPECT_EQ(p->RealX, c.realX);
        EXPECT_EQ(p->RealY, c.realY);
    }
}

TEST(ColourWheelDemo, AnglesRoundTheWheelAndTheCircleClamp)
{
    const int radius = 192;
    struct Case {
        int x, y, angle, distance;
    };
    // Counter-clockwise from the right with y growing downwards.
    const Case cases[] = {
        {292, 192, 360, 100}, {192, 92, 90, 100}, {92, 192, 180, 100}, {192, 292, 270, 100},
        {263, 121, 45, 100},  {192, 192, 360, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const WheelPolar p = PolarOf(radius, c.x, c.y);
        EXPECT_EQ(p.Angle, c.angle);
        EXPECT_EQ(p.Distance, c.distance);
    }
    // Inside: the point stays where it is (up to rounding).
    int x = 250;
    int y = 140;
    EXPECT_EQ(CalcXY(radius, x, y), 78);
    EXPECT_NEAR(x, 250, 1);
    EXPECT_NEAR(y, 140, 1);
    // Outside: moved onto the rim in the same direction, the distance before the move returned.
    x = 192 + 300;
    y = 192;
    EXPECT_EQ(CalcXY(radius, x, y), 300);
    EXPECT_EQ(x, 192 + 192);
    EXPECT_EQ(y, 192);
    x = 0;
    y = 0;
    EXPECT_EQ(CalcXY(radius, x, y), 272);
    EXPECT_NEAR(x, 192 - 136, 1);
    EXPECT_NEAR(y, 192 - 136, 1);
}

TEST(ColourWheelDemo, ZonesBarsKnobAndHue)
{
    const std::pair<int, WheelZone> zones[] = {
        {0, WheelZone::Wheel},  {229, WheelZone::Wheel}, {230, WheelZone::Gap},  {240, WheelZone::Gap},
        {241, WheelZone::Ring}, {399, WheelZone::Ring},  {400, WheelZone::None}, {401, WheelZone::Knob},
    };
    for (const auto& [r, zone] : zones)
        EXPECT_EQ(WheelZoneOf(r), zone) << r;

    // Bars: top of the bar is full value, bottom none; beyond either end held.
    EXPECT_EQ(BarPosition(60), 100);
    EXPECT_EQ(BarMarkerTop(100), 40);
    EXPECT_EQ(BarPickerValue(100), 255);
    EXPECT_EQ(BarPosition(325), 0);
    EXPECT_EQ(BarMarkerTop(0), 338);
    EXPECT_EQ(BarPickerValue(0), 0);
    EXPECT_EQ(BarPosition(0), 100);
    EXPECT_EQ(BarPosition(400), 0);
    EXPECT_EQ(BarPositionOfValue(255), 100);
    EXPECT_EQ(BarPositionOfValue(128), 50);

    // Knob: position 0 shows the last frame, 100 the first.
    EXPECT_EQ(KnobFrame(0), 49);
    EXPECT_EQ(KnobFrame(1), 49);
    EXPECT_EQ(KnobFrame(100), 0);
    EXPECT_EQ(KnobPosition(0), 0);
    EXPECT_EQ(KnobPosition(385), 100);

    // Hue from the raw Y, always within 0..359, also for Y far beyond one turn.
    EXPECT_EQ(KnobHue(0), 269);
    EXPECT_EQ(KnobHue(2048), NormalisedHue(270 - 325));
    for (int y : {-5000, -1, 0, 1700, 2275, 5000, 40000}) {
        const int h = KnobHue(y);
        EXPECT_GE(h, 0) << y;
        EXPECT_LT(h, 360) << y;
    }
    EXPECT_EQ(NormalisedHue(360), 0);
    EXPECT_EQ(NormalisedHue(-1), 359);
    EXPECT_EQ(NormalisedHue(725), 5);

    EXPECT_EQ(MulDivRound(100, 255, 192), 133);
    EXPECT_EQ(MulDivRound(1, 1, 2), 1); // halves away from zero
    EXPECT_EQ(MulDivRound(5, 5, 0), 0);
}

TEST(ColourWheelDemo, ButtonChannels)
{
    EXPECT_EQ(WheelButtonIndex(10, 0), 0);
    EXPECT_EQ(WheelButtonIndex(10, 4), 4);
    EXPECT_EQ(WheelButtonIndex(11, 0), 5);
    EXPECT_EQ(WheelButtonIndex(11, 4), 9);
    EXPECT_EQ(WheelButtonIndex(11, 5), -1);
    EXPECT_EQ(WheelButtonIndex(9, 0), -1);
    EXPECT_EQ(WheelButtonIndex(12, 2), -1);
}

TEST(ColourWheelDemo, TheFirstTouchDrivesUntilOneIsLeft)
{
    // Each frame: the touch IDs in slot order; the entry expected to drive (0: none).
    struct Frame {
        std::vector<int> ids;
        int driver;
    };
    const int maxTouches = 5;
    const Frame frames[] = {
        {{2}, 2},       // the first touch drives
        {{1, 2}, 2},    // a second one does not take over
        {{1, 2, 3}, 2}, // nor a third
        {{1, 3}, 0},    // the driver lifted with two left: none drives
        {{3}, 3},       // one left: it drives at once
        {{3, 6}, 3},    // a hover point beside it changes nothing
        {{0}, 0},       // an ignored record drives nothing
    };
    std::int32_t first = -1;
    for (const Frame& f : frames) {
        int driver = 0;
        for (int id : f.ids) {
            const int count = static_cast<int>(f.ids.size());
            const WheelEntry e = ClassifyWheelEntry(first, id, count, maxTouches);
            if (e == WheelEntry::Drive)
                driver = id;
            EXPECT_EQ(e == WheelEntry::Hover, id > maxTouches);
        }
        EXPECT_EQ(driver, f.driver) << testing::PrintToString(f.ids);
    }
}
