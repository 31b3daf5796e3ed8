// The XY drawing as pixel checks in its three modes, the position rules, strength fading, the strength
// timer's requests and the information panels.
#include "FrameDecoder.h"
#include "XYDrawing.h"
#include "devicelink/KelvraDesktop.h"
#include "support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Point {
    int id; // mapped ID
    int x, y, ts;
    int recordID = -1; // the record's ID field; -1: the mapped ID
};

// Solid squares instead of the indicator pictures, so a pixel names the indicator that drew it.
const QColor kIndicatorColours[6] = {QColor(10, 20, 200), QColor(200, 10, 20), QColor(10, 200, 20),
                                     QColor(30, 30, 30), QColor(250, 150, 0), QColor(120, 120, 250)};

// A 256 x 256 bitmap over an 11 x 11 trackpad: ten chip units a pixel.
struct DrawRig {
    FrameDecoder touches;
    XYDrawing draw;
    XYInfoPanels panels;
    bool wasClick = false;
    QImage bitmap;
    XYDrawOptions options;
    int maxTouches = 5;

    DrawRig()
    {
        std::array<QImage, 6> images;
        for (std::size_t i = 0; i < images.size(); ++i) {
            images[i] = QImage(XYDrawing::kIndicatorSize, XYDrawing::kIndicatorSize, QImage::Format_ARGB32);
            images[i].fill(kIndicatorColours[i]);
        }
        draw.SetIndicators(images);
        draw.Resize(bitmap, QSize(256, 256));
    }

    // One frame as the decoder (or the snap filter) leaves the touch table.
    XYDrawing::TimerRequest frame(const std::vector<Point>& points)
    {
        touches.FCurNumTouches = static_cast<std::uint8_t>(points.size());
        touches.FDrawTouch = false;
        for (TXYInfoRec& p : touches.FXYInfo)
            p.X = p.Y = p.TS = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            touches.CurXY_IDs[i] = static_cast<std::uint8_t>(p.id);
            touches.FXYInfo[static_cast<std::size_t>(p.id)] = {p.x, p.y, p.ts, p.recordID < 0 ? p.id : p.recordID};
            if (p.id >= 1 && p.id <= maxTouches)
                touches.FDrawTouch = true;
        }
        XYDrawFrame f{touches, maxTouches, 11, 11, options, wasClick, panels};
        return draw.DrawFrame(bitmap, f);
    }

    QColor at(int x, int y) const { return bitmap.pixelColor(x, y); }
    bool background(int x, int y) const { return at(x, y) == ColorFromBGR(XYDrawing::kBackground); }
    int drawnPixels() const
    {
        int n = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                n += background(x, y) ? 0 : 1;
        return n;
    }
};

constexpr int kSquare = XYDrawing::kIndicatorSize * XYDrawing::kIndicatorSize;

} // namespace

TEST(XYDrawing, IndicatorModeShowsOnlyThePointsOfTheFrame)
{
    DrawRig rig;
    rig.frame({{2, 1000, 500, 100}});
    EXPECT_EQ(rig.at(100, 50), kIndicatorColours[1]);
    EXPECT_EQ(rig.at(75, 25), kIndicatorColours[1]); // the square's top-left corner
    EXPECT_TRUE(rig.background(74, 25));
    EXPECT_EQ(rig.drawnPixels(), kSquare);

    rig.frame({{2, 2000, 2000, 100}, {5, 500, 2000, 100}});
    EXPECT_TRUE(rig.background(100, 50));
    EXPECT_EQ(rig.at(200, 200), kIndicatorColours[1]);
    EXPECT_EQ(rig.at(50, 200), kIndicatorColours[4]);
    EXPECT_EQ(rig.drawnPixels(), 2 * kSquare);

    // Hover points are drawn only in a frame without touches.
    rig.frame({{6, 1500, 1500, 0, 0x81}});
    EXPECT_EQ(rig.at(150, 150), kIndicatorColours[5]);
    EXPECT_EQ(rig.drawnPixels(), kSquare);
    rig.frame({{1, 500, 500, 100}, {6, 1500, 1500, 0, 0x81}});
    EXPECT_EQ(rig.at(50, 50), kIndicatorColours[0]);
    EXPECT_EQ(rig.drawnPixels(), kSquare);

    // The first frame without touches empties the drawing.
    rig.frame({});
    EXPECT_EQ(rig.drawnPixels(), 0);
}

TEST(XYDrawing, PlotAndLineModesAccumulateInTheTouchColour)
{
    const QColor blue = ColorFromBGR(0xFF0000);
    const QColor purple = ColorFromBGR(0x800080);

    DrawRig plot;
    plot.options.Mode = XYDrawMode::PlotXY;
    plot.frame({{1, 500, 500, 100}});
    plot.frame({{1, 1500, 700, 100}, {4, 300, 2000, 100}});
    EXPECT_EQ(plot.at(50, 50), blue);
    EXPECT_EQ(plot.at(150, 70), blue);
    EXPECT_EQ(plot.at(30, 200), purple);
    EXPECT_EQ(plot.drawnPixels(), 3 * 9);
    EXPECT_TRUE(plot.touches.FDrawTouch);
    // A hover point is neither drawn nor listed here.
    plot.frame({{6, 1000, 1000, 0}});
    EXPECT_EQ(plot.drawnPixels(), 3 * 9);
    EXPECT_EQ(plot.panels.ActiveCount, 0);
    EXPECT_FALSE(plot.panels.Slots[0].Shown);
    plot.draw.FClearPlotXY = true;
    plot.frame({});
    EXPECT_EQ(plot.drawnPixels(), 0);

    DrawRig line;
    line.options.Mode = XYDrawMode::LineDraw;
    line.frame({{1, 500, 500, 100}});
    EXPECT_EQ(line.drawnPixels(), 0); // a new touch starts its line at itself
    line.frame({{1, 1500, 500, 100}});
    EXPECT_EQ(line.at(100, 50), blue);
    // After a snap the next segment is left out once.
    line.wasClick = true;
    line.frame({{1, 1500, 1500, 100}});
    EXPECT_TRUE(line.background(150, 100));
    EXPECT_FALSE(line.wasClick);
    line.frame({{1, 500, 1500, 100}});
    EXPECT_EQ(line.at(100, 150), blue);
    // After a lift the line starts anew, and so it does after a resize of the drawing.
    line.frame({});
    line.frame({{1, 2000, 2000, 100}});
    EXPECT_TRUE(line.background(125, 175));
    line.draw.Resize(line.bitmap, QSize(128, 128));
    line.frame({{1, 2200, 2200, 100}});
    EXPECT_EQ(line.drawnPixels(), 0);
}

TEST(XYDrawing, TwoTouchesInTheOtherOrderKeepTheirPanelsAndLines)
{
    DrawRig rig;
    rig.options.Mode = XYDrawMode::LineDraw;
    rig.frame({{1, 500, 500, 100}, {2, 500, 2000, 100}});
    EXPECT_EQ(rig.panels.IDs[0], 1);
    EXPECT_EQ(rig.panels.IDs[1], 2);
    rig.frame({{2, 1500, 2000, 100}, {1, 1500, 500, 100}});
    EXPECT_EQ(rig.panels.IDs[0], 1);
    EXPECT_EQ(rig.panels.IDs[1], 2);
    EXPECT_EQ(rig.panels.Slots[0].X, 1500);
    EXPECT_EQ(rig.panels.Slots[1].Y, 2000);
    EXPECT_EQ(rig.at(100, 50), ColorFromBGR(0xFF0000));
    EXPECT_EQ(rig.at(100, 200), ColorFromBGR(0x0000FF));
}

TEST(XYDrawing, PositionFollowsTheTrackpadSpanFlipsAndAxisSwap)
{
    struct Case {
        const char* name;
        int x, y, w, h, txs, rxs;
        bool flipX, flipY, swop;
        QPoint expected;
    };
    const Case cases[] = {
        {"plain", 1024, 128, 512, 256, 3, 5, false, false, false, {512, 64}},
        {"flip x", 1024, 128, 512, 256, 3, 5, true, false, false, {0, 64}},
        {"flip y", 1024, 128, 512, 256, 3, 5, false, true, false, {512, 192}},
        {"swop", 1024, 128, 512, 256, 3, 5, false, false, true, {128, 256}},
        {"swop and flip x at the origin", 0, 0, 300, 200, 3, 5, true, false, true, {300, 0}},
        {"one channel spans 256", 128, 128, 100, 100, 1, 1, false, false, false, {50, 50}},
        {"halves round to even, down", 32, 0, 100, 100, 2, 2, false, false, false, {12, 0}},
        {"halves round to even, up", 96, 0, 100, 100, 2, 2, false, false, false, {38, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XYDrawOptions o;
        o.FlipX = c.flipX;
        o.FlipY = c.flipY;
        o.SwopXY = c.swop;
        EXPECT_EQ(XYDrawing::PixelPosition({c.x, c.y, 0, 1}, c.w, c.h, c.txs, c.rxs, o), c.expected);
    }
}

TEST(XYDrawing, StrengthFadesFromTwentyToFullAndRescalesAtOnce)
{
    DrawRig rig;
    struct Row {
        int ts, opacity;
    };
    for (const Row& r : {Row{1, 20}, Row{150, 137}, Row{300, 255}})
        EXPECT_EQ(rig.draw.StrengthOpacity(r.ts), r.opacity) << r.ts;

    rig.options.Strength = true;
    rig.frame({{3, 1000, 1000, 600}});
    EXPECT_EQ(rig.draw.FMaxStrength, 600);
    EXPECT_EQ(rig.at(100, 100), kIndicatorColours[2]); // the strongest touch seen is drawn opaque
    for (const Row& r : {Row{1, 20}, Row{300, 137}, Row{600, 255}})
        EXPECT_EQ(rig.draw.StrengthOpacity(r.ts), r.opacity) << r.ts;

    rig.frame({{3, 1000, 1000, 1}});
    const QColor faint = rig.at(100, 100);
    const QColor bg = ColorFromBGR(XYDrawing::kBackground);
    const auto blend = [&](int c, int b) { return b + (c - b) * 20 / 255; };
    EXPECT_NEAR(faint.green(), blend(kIndicatorColours[2].green(), bg.green()), 2);
    EXPECT_NEAR(faint.red(), blend(kIndicatorColours[2].red(), bg.red()), 2);

    rig.draw.ResetStrength();
    EXPECT_EQ(rig.draw.FMaxStrength, 300);
    EXPECT_EQ(rig.draw.StrengthOpacity(300), 255);
}

TEST(XYDrawing, StrengthTimerStopsWithATouchAndStartsAtTheFirstEmptyFrame)
{
    using R = XYDrawing::TimerRequest;
    DrawRig rig;
    EXPECT_EQ(rig.frame({}), R::None);
    EXPECT_EQ(rig.frame({{1, 100, 100, 100}}), R::Stop);
    EXPECT_EQ(rig.frame({{1, 100, 100, 100}}), R::Stop);
    EXPECT_EQ(rig.frame({}), R::Start);
    EXPECT_EQ(rig.frame({}), R::None);
}

TEST(XYDrawing, PanelsListUpToFivePoints)
{
    // One touch.
    DrawRig one;
    one.frame({{4, 1234, 567, 89}});
    EXPECT_EQ(one.panels.ActiveCount, 1);
    EXPECT_TRUE(one.panels.Slots[0].Shown);
    EXPECT_EQ(one.panels.Indicators[0], 3);
    EXPECT_EQ(one.panels.Slots[0].X, 1234);
    EXPECT_EQ(one.panels.Slots[0].Y, 567);
    EXPECT_EQ(one.panels.Slots[0].TS, 89);
    EXPECT_EQ(one.panels.Slots[0].ID, 4);
    EXPECT_FALSE(one.panels.Slots[1].Shown);

    // Five touches, then one: the other four panels are emptied.
    DrawRig five;
    five.frame({{1, 10, 0, 1}, {2, 20, 0, 1}, {3, 30, 0, 1}, {4, 40, 0, 1}, {5, 50, 0, 1}});
    EXPECT_EQ(five.panels.ActiveCount, 5);
    for (int s = 0; s < 5; ++s) {
        EXPECT_TRUE(five.panels.Slots[static_cast<std::size_t>(s)].Shown) << s;
        EXPECT_EQ(five.panels.Slots[static_cast<std::size_t>(s)].X, 10 * (s + 1));
    }
    five.frame({{3, 30, 0, 1}});
    EXPECT_EQ(five.panels.ActiveCount, 1);
    EXPECT_EQ(five.panels.IDs[0], 3);
    for (int s = 1; s < 5; ++s)
        EXPECT_FALSE(five.panels.Slots[static_cast<std::size_t>(s)].HasTexts) << s;
    five.frame({});
    EXPECT_EQ(five.panels.ActiveCount, 0);
    EXPECT_FALSE(five.panels.Slots[0].Shown);

    // Six points: before identification the chip may number six touches; six hover points after it.
    DrawRig six;
    six.maxTouches = 20;
    six.frame({{1, 10, 0, 1}, {2, 20, 0, 1}, {3, 30, 0, 1}, {4, 40, 0, 1}, {5, 50, 0, 1}, {6, 60, 0, 1}});
    EXPECT_EQ(six.panels.ActiveCount, 5);
    EXPECT_EQ(six.panels.IDs[5], 0);
    DrawRig hovers;
    hovers.frame({{6, 300, 300, 0, 0x81}, {7, 900, 300, 0, 0x82}, {8, 1500, 300, 0, 0x83}, {9, 2100, 300, 0, 0x84},
                  {10, 300, 1500, 0, 0x85}, {11, 1500, 1500, 0, 0x86}});
    EXPECT_EQ(hovers.panels.ActiveCount, 5);
    EXPECT_EQ(hovers.panels.Indicators[4], XYInfoPanels::kHoverIndicator);
    EXPECT_EQ(hovers.panels.Slots[4].ID, 0x85);
    EXPECT_EQ(hovers.at(30, 150), kIndicatorColours[5]);
    EXPECT_TRUE(hovers.background(150, 150)); // past the five hover entries

    // The panel count never goes below zero, whatever the touch maximum.
    DrawRig drop;
    drop.options.Mode = XYDrawMode::LineDraw;
    drop.panels.ActiveCount = 3;
    drop.frame({{6, 10, 0, 0}}); // a hover point: nothing is listed in this mode
    EXPECT_EQ(drop.panels.ActiveCount, 0);
}
