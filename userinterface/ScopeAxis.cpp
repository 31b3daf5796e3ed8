// Rules of the scope's axes and read-out.
#include "ScopeAxis.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

ScopeXWindow ScopeAxisWindow(int XRange, double AxisMax, std::int64_t XPos)
{
    // For example, with an axis maximum of 1000, an XRange of 1000 gives the window 0 to 1000,
    // while an XRange of 500 gives XPos - 500 to XPos.
    if (XRange >= AxisMax)
        return {0.0, static_cast<double>(XRange)};
    return {static_cast<double>(XPos - XRange), static_cast<double>(XPos)};
}

QString AxisValueText(double Value)
{
    // The shortest form that reads back to the same double, so 0.1 shows as "0.1" and not as a
    // long expansion.
    return QString::number(Value, 'g', QLocale::FloatingPointShortest);
}

QString CoordinatesText(double X, double Y, bool ShowX, bool ShowY)
{
    const auto rounded = [](double v) { return QString::number(static_cast<long long>(std::nearbyint(v))); };
    if (ShowX && ShowY)
        return QStringLiteral("X: ") + rounded(X) + QStringLiteral("\n Y: ") + rounded(Y);
    if (ShowX)
        return QStringLiteral("X: ") + rounded(X);
    if (ShowY)
        return QStringLiteral("Y: ") + rounded(Y);
    return {};
}

int AxisTickCount(int LengthPixels, int PixelsPerLabel)
{
    // A spacing of zero or less gives 1 tick; otherwise 800 pixels at 60 per label gives 13, held
    // to the range 1 to 50.
    if (PixelsPerLabel <= 0)
        return 1;
    return std::clamp(LengthPixels / PixelsPerLabel, 1, 50);
}
