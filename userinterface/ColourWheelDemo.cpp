// The colour wheel demo's arithmetic: touch to picker point, circle clamp, zones, bars, knob, driving touch.
#include "ColourWheelDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    // Works on absolute values so rounding is symmetric, then restores the sign. Example: a = 7, b
    // = 1, c = 2 gives (14 + 2) / 4 = 4, and -7 gives -4. The long long product keeps a * b from
    // overflowing.
    const long long q = (std::llabs(num) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<std::int32_t>((num < 0) != (c < 0) ? -q : q);
}

int NormalisedHue(int hue)
{
    // C++ % keeps the dividend's sign, so -30 gives -30 and then 330; 720 gives 0.
    const int h = hue % 360;
    return h < 0 ? h + 360 : h;
}

WheelPolar PolarOf(int Radius, int X, int Y)
{
    const double dx = X - Radius;
    const double dy = Y - Radius;
    // dy is negated because y grows downwards. Adding 360 puts atan2's result in 180..540, and the
    // subtraction brings it to 0..360. A point straight right of the centre gives 360, not 0.
    int angle = static_cast<int>(std::lrint(360 + std::atan2(-dy, dx) * 180 / std::numbers::pi));
    if (angle < 0)
        angle += 360;
    else if (angle > 360)
        angle -= 360;
    return {angle, static_cast<int>(std::lrint(std::sqrt(dx * dx + dy * dy)))};
}

void UpdateCoords(int Radius, int& X, int& Y, int Angle, int S)
{
    const int h = std::clamp(Angle, 0, 360);
    const int s = std::clamp(S, 0, 255);
    // The negative radius and the extra -pi cancel, giving X = Radius + r cos h and Y = Radius - r
    // sin h. Example: Radius 100, Angle 90, S 255 gives (100, 0).
    const double r = -MulDivRound(Radius, s, 255);
    const double t = -h * std::numbers::pi / 180 - std::numbers::pi;
    X = static_cast<int>(std::lrint(std::cos(t) * r)) + Radius;
    Y = static_cast<int>(std::lrint(std::sin(t) * r)) + Radius;
}

int CalcXY(int Radius, int& X, int& Y)
{
    const WheelPolar p = PolarOf(Radius, X, Y);
    // Inside the rim, the distance becomes saturation; outside, saturation is 255. Example: Radius
    // 100 with point (250, 100) has distance 150, angle 360, and moves to (200, 100).
    const int s = Radius > p.Distance ? MulDivRound(p.Distance, 255, Radius) : 255;
    UpdateCoords(Radius, X, Y, p.Angle, s);
    return p.Distance;
}

std::optional<WheelPickerPoint> WheelPointOf(const WheelTouchInput& In)
{
    double a = In.SwopXY ? In.ChipY : In.ChipX;
    double b = In.SwopXY ? In.ChipX : In.ChipY;
    WheelPickerPoint p;
    // Fewer than two Rx columns or three Tx rows span one channel pitch: never 0, never negative.
    const int rr = std::max((In.TrackRxs - 1) * 256, 256);
    // Tx rows lose two pitches and Rx columns one. Example: 10 Tx rows span 2048.
    const int rt = std::max((In.TrackTxs - 2) * 256, 256);
    const int spanA = In.SwopXY ? rt : rr;
    const int spanB = In.SwopXY ? rr : rt;
    // Flips mirror within the span of the axis after the swap.
    if (In.FlipX)
        a = spanA - a;
    if (In.FlipY)
        b = spanB - b;
    const double w = In.Width;
    const double h = In.Height;
    const long sa = std::lrint(w / spanA * a);
    const long sb = std::lrint(h / spanB * b);
    // Checked before the casts to int below.
    if (sa < -1000 || sa > 1000 || sb < -1000 || sb > 1000)
        return std::nullopt;
    p.RealX = static_cast<int>(sa);
    p.RealY = static_cast<int>(sb);
    // Example: Width 200 and sa = 195 give 195 - 95 = 100; the result is then held to 0..Width.
    p.X = std::clamp(static_cast<int>(std::lrint(sa * w / 200 - 95 * w / 200)), 0, In.Width);
    p.Y = std::clamp(static_cast<int>(std::lrint(sb * h / 185 - 100 * h / 185)), 0, In.Height);
    return p;
}

WheelZone WheelZoneOf(int R)
{
    // Example: 229 is Wheel, 230..240 Gap, 241..399 Ring, exactly 400 None, and anything above 400
    // Knob.
    if (R < 230)
        return WheelZone::Wheel;
    if (R <= 240)
        return WheelZone::Gap;
    if (R < 400)
        return WheelZone::Ring;
    return R == 400 ? WheelZone::None : WheelZone::Knob;
}

int BarPosition(int RealY)
{
    // Example: RealY 300 gives 113.2 - 22.6 = 90.6, rounded to 91, so the position is 9.
    return std::clamp(100 - static_cast<int>(std::lrint(RealY * 20 / 53.0 - 1200 / 53.0)), 0, 100);
}

int BarMarkerTop(int Position)
{
    // Position 0 puts the marker top at 338 and position 100 at 40.
    return static_cast<int>(std::lrint(Position * -2.98 + 338));
}

int BarPickerValue(int Position)
{
    // Position 100 gives 255; BarPositionOfValue(255) gives 100 back.
    return std::clamp(static_cast<int>(std::lrint(Position * 2.55)), 0, 255);
}

int BarPositionOfValue(int Value)
{
    return static_cast<int>(std::lrint(Value * 20 / 51.0));
}

int KnobPosition(int RealY)
{
    return std::clamp(static_cast<int>(std::lrint(RealY * 25 / 59.0 - 1850 / 59.0)), 0, 100);
}

int KnobFrame(int Position)
{
    // Position 0 gives 50, held to 49; 51 gives 25; 100 gives 0.
    return std::clamp(50 - Position / 2, 0, 49);
}

int KnobHue(std::int32_t RGBY)
{
    // Example: RGBY 0 gives rint(0.79) = 1, so hue 269.
    return NormalisedHue(270 - static_cast<int>(std::lrint(RGBY * 72 / 455.0 + 72 / 91.0)));
}

int WheelButtonIndex(int Tx, int Rx)
{
    if ((Tx != 10 && Tx != 11) || Rx < 0 || Rx > 4)
        return -1;
    // Example: Tx 11, Rx 2 is button 7.
    return (Tx == 11 ? 5 : 0) + Rx;
}

WheelEntry ClassifyWheelEntry(std::int32_t& FirstDownID, int ID, int TouchCount, int MaxTouches)
{
    // Tested before FirstDownID is touched, so a hover point never becomes the driver.
    if (ID > MaxTouches)
        return WheelEntry::Hover;
    if (ID <= 0)
        return WheelEntry::Skip;
    if (FirstDownID == -1)
        FirstDownID = ID;
    // With a single touch left that is not the remembered one, the driver switches to it.
    if (TouchCount == 1 && ID != FirstDownID)
        FirstDownID = ID;
    return ID == FirstDownID ? WheelEntry::Drive : WheelEntry::Skip;
}
