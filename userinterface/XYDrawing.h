// The XY drawing of the touch table: indicators, points or lines in the off-screen bitmap, and the
// information panels' contents.
#pragma once

#include "FrameDecoder.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

enum class XYDrawMode { Indicators = 0, PlotXY = 1, LineDraw = 2 };

// The XY window's drawing options, read from its controls for every frame.
struct XYDrawOptions {
    XYDrawMode Mode = XYDrawMode::Indicators;
    bool FlipX = false;
    bool FlipY = false;
    bool SwopXY = false;
    bool Strength = false; // fade indicators by touch strength
};

// The information panels of the XY window as the drawing leaves them (the window's public fields ActiveCount,
// DoClear, IDs and Indicators, and what its images and labels are to show). The window puts them on screen
// on the processing timer; Changed tells it that something may differ from what it shows.
struct XYInfoPanels {
    static constexpr int kPanels = 5;
    static constexpr std::uint8_t kNoIndicator = 5;
    static constexpr std::uint8_t kHoverIndicator = 6;

    struct Slot {
        bool Shown = false;     // the indicator image is visible
        bool HasTexts = false;  // the four labels show the numbers below; else they are empty
        std::int32_t X = 0, Y = 0, TS = 0, ID = 0;
    };

    std::int32_t ActiveCount = 0;
    bool DoClear = false;
    std::array<std::int32_t, 6> IDs{}; // touch ID shown in a slot; 0 = free
    // Image of a slot: touch ID - 1 for touches 1 to 5, kHoverIndicator for a hover point, kNoIndicator none.
    std::array<std::uint8_t, 6> Indicators{kNoIndicator, kNoIndicator, kNoIndicator,
                                           kNoIndicator, kNoIndicator, kNoIndicator};
    std::array<Slot, 6> Slots{};
    bool Changed = false;

    // Hides slot s and empties its labels; IDs[s] := 0.
    void ClearSlot(int s);
};

// What the drawing of one frame reads and writes besides its own state.
struct XYDrawFrame {
    FrameDecoder& Touches;  // FCurNumTouches, CurXY_IDs, FXYInfo; FDrawTouch is set in the point and line modes
    int MaxMultiTouches = 5;
    int TrackTxs = 1;
    int TrackRxs = 1;
    XYDrawOptions Options;
    bool& WasClick;         // the snap filter's FWasClick: skips one line segment, cleared after drawing
    XYInfoPanels& Panels;
};

// The span in chip units of a trackpad of n channels along one axis; fewer than two channels span 256.
double TrackSpan(int n);

// The XY step of the display update and the drawing state behind it (strength scale, previous positions,
// clear requests), owned by the main window as XYDraw; it paints into the main window's XYDrawBitmap with
// one painter per frame and touches no widget. GUI thread only.
class XYDrawing {
public:
    static constexpr std::uint32_t kBackground = 0xF4F4F4; // $BBGGRR
    static constexpr int kIndicatorSize = 52;

    // What the XY window's strength-reset timer is to do after a frame.
    enum class TimerRequest { None, Stop, Start };

    // The six indicators: blue, red, green, black and orange for touches 1 to 5, then hover.
    void SetIndicators(const std::array<QImage, 6>& Images);

    // Bitmap takes size, filled with the background (the drawing panel's resize).
    void Resize(QImage& Bitmap, const QSize& Size);
    // The whole step for one frame (run only while drawing is on and the touches are not suppressed).
    TimerRequest DrawFrame(QImage& Bitmap, XYDrawFrame& Frame);
    // The strength scale as at start: FMaxStrength 300.
    void ResetStrength();
    // Opacity (0 to 255) of a faded indicator of touch strength TS.
    int StrengthOpacity(std::int32_t TS) const;
    // The part of the bitmap drawn since the last call, whose screen copy is owed (empty: none).
    QRect TakeUnshown();

    // Pixel position of a point in chip units on a bitmap of size W x H (flips and axis swap applied).
    static QPoint PixelPosition(const TXYInfoRec& P, int W, int H, int TrackTxs, int TrackRxs, const XYDrawOptions& O);

    bool FClearPlotXY = false;  // clear the drawing at the next frame
    bool FClearXYDraw = false;  // touches were drawn since the last empty frame
    std::int32_t FMaxStrength = 300;
    double FStrengthScaleX = 235.0 / 299.0;
    double FStrengthScaleY = 20.0 - 235.0 / 299.0;
    std::array<std::int32_t, FrameDecoder::kTouchEntries> PrevPosX{};
    std::array<std::int32_t, FrameDecoder::kTouchEntries> PrevPosY{};

private:
    class FramePainter;
    // Fills the whole bitmap with the background.
    void FillAll(FramePainter& P);
    // The same picture as FillAll: while only indicators were drawn since the last fill, only their squares.
    void FillBackground(FramePainter& P);
    void DrawIndicator(FramePainter& P, const QImage& Image, QPoint At, int Opacity);

    std::array<QImage, 6> FIndicators;
    // Since the last whole fill only indicators were drawn, at these squares.
    bool FOnlyIndicators = true;
    std::array<QRect, 24> FIndicatorRects{};
    int FIndicatorRectCount = 0;
    QRect FUnshown;
    // The bitmap was resized: the previous positions belong to the old size, so every line starts anew.
    bool FNewLines = false;
};
