// The colour wheel demo's arithmetic: touch to picker point, circle clamp, zones, bars, knob, driving touch.
#pragma once

#include "GridCellRules.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// a x b / c rounded to the nearest, halves away from zero; 0 when c is 0.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c);

// Hue brought into 0..359 (360 is hue 0 again), whatever its sign or size.
int NormalisedHue(int hue);

// The angle (0..360, counter-clockwise from the right, y growing downwards) and rounded distance of (X, Y)
// from the centre (Radius, Radius) of a wheel.
struct WheelPolar {
    int Angle = 0;
    int Distance = 0;
};
WheelPolar PolarOf(int Radius, int X, int Y);

// The point of a wheel of that radius at hue Angle and saturation S (0..255 of the radius).
void UpdateCoords(int Radius, int& X, int& Y, int Angle, int S);

// Moves (X, Y) onto the wheel of that radius when it lies outside (a point inside keeps its place up to
// rounding); returns its distance from the centre before the move.
int CalcXY(int Radius, int& X, int& Y);

// The driving touch's point on a picker of Width x Height, from the touch's chip X and Y. The spans of the
// wheel: (TrackRxs - 1) x 256 and (TrackTxs - 2) x 256, either 256 when it would be below that (so two Tx
// rows never divide by zero). Nothing when the scaled point lies outside -1000..1000.
struct WheelTouchInput {
    std::int32_t ChipX = 0, ChipY = 0;
    bool SwopXY = false, FlipX = false, FlipY = false;
    int TrackTxs = 0, TrackRxs = 0;
    int Width = 0, Height = 0;
};
struct WheelPickerPoint {
    int X = 0, Y = 0;         // colour picking point, held to the picker
    int RealX = 0, RealY = 0; // the touch scaled onto the picker without the offset
};
std::optional<WheelPickerPoint> WheelPointOf(const WheelTouchInput& In);

// Where a raw point's 1.8 x distance falls: the wheel, the gap round it, the ring with the bars, the knob.
enum class WheelZone { Wheel, Gap, Ring, None, Knob };
WheelZone WheelZoneOf(int R);

// The value and saturation bars: slider position (0..100) from RealY, the marker's top, the picker value.
int BarPosition(int RealY);
int BarMarkerTop(int Position);
int BarPickerValue(int Position);
// The slider position that a picker value (0..255) gives.
int BarPositionOfValue(int Value);

// The knob: slider position (0..100) from RealY, the frame (0..49) it shows, the hue from the raw chip Y.
int KnobPosition(int RealY);
int KnobFrame(int Position);
int KnobHue(std::int32_t RGBY);

// The button of a wheel button channel (Tx 10 and 11, Rx 0 to 4): 0..9, or -1 for any other channel.
int WheelButtonIndex(int Tx, int Rx);

// What the demos keep in the main window: the wheel's driving touch raw Y, its buttons' last acted-on states
// and their pictures, and where the launchers find the demo settings files. Owned by the main window; GUI
// thread only.
struct DemoState {
    std::int32_t RGBY = 0;
    std::array<TRecourceStatus, 10> ButtonRes{};
    QImage WheelNone, WheelProx, WheelTouch;
    QString Folder;                         // the demo settings files' folder; empty: the program's folder
    std::function<void(int)> Pause;         // the launchers' waits (ms); empty: the GUI thread sleeps
};

// What the wheel step does with one entry of the frame's touch IDs: a hover point lifts the pen; the entry
// of the driving touch drives; others are skipped. The first touch stays the driver while others come and
// go; with one touch left, that touch takes over. ID 0 (a record the decoder ignored) is skipped.
enum class WheelEntry { Hover, Skip, Drive };
WheelEntry ClassifyWheelEntry(std::int32_t& FirstDownID, int ID, int TouchCount, int MaxTouches);
