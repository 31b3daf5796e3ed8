// Rules of the scope's axes: the live X window, the axis entries and the cursor read-out text.
#pragma once

#include <QString>

#include <cstdint>

// The X window UpdateScopeAxisWindow sets: 0..XRange while the range still covers the axis maximum,
// else the XRange samples up to XPos.
struct ScopeXWindow {
    double Min = 0;
    double Max = 0;
};
ScopeXWindow ScopeAxisWindow(int XRange, double AxisMax, std::int64_t XPos);

// An axis value as the boxes and the window settings file show it: the shortest decimal form.
QString AxisValueText(double Value);

// The read-out under the cursor: x and y rounded to the nearest integer, halves to even. Both shown:
// "X: x", a line feed, " Y: y"; one shown: that line alone ("Y: y" without the blank); none: empty.
QString CoordinatesText(double X, double Y, bool ShowX, bool ShowY);

// The tick count to aim for on an axis of that many pixels, so that labels never crowd (a tick step is
// only ever raised to a multiple of the chosen one to meet it).
int AxisTickCount(int LengthPixels, int PixelsPerLabel);
