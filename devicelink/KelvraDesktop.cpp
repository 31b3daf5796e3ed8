// Desktop routines of the utility unit.
#include "devicelink/KelvraDesktop.h"

#include "KelvraVersion.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>

std::string GetFileVersionString(const std::string& /*FileName*/)
{
    // "+ 0" keeps a version without tweak part compiling (the macro is then empty).
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", KELVRA_VERSION_MAJOR + 0, KELVRA_VERSION_MINOR + 0,
                  KELVRA_VERSION_PATCH + 0, KELVRA_VERSION_TWEAK + 0);
    return text;
}

std::string GetLocalAppDataFolder()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.toStdString();
}

bool IsShiftDown()
{
    // queryKeyboardModifiers needs the platform integration, which exists only with an application.
    if (qGuiApp == nullptr)
        return false;
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

void SendKeyStroke(std::uint16_t Key, TShiftState Shift, bool Extended)
{
    InputSink* sink = inputSink();
    if (sink == nullptr)
        return;
    if (Shift.contains(ssCtrl))
        sink->keyEvent(VK_CONTROL, true, false);
    if (Shift.contains(ssShift))
        sink->keyEvent(VK_SHIFT, true, false);
    if (Shift.contains(ssAlt))
        sink->keyEvent(VK_MENU, true, false);
    sink->keyEvent(Key, true, Extended);
    sink->keyEvent(Key, false, Extended);
    if (Shift.contains(ssAlt))
        sink->keyEvent(VK_MENU, false, false);
    if (Shift.contains(ssShift))
        sink->keyEvent(VK_SHIFT, false, false);
    if (Shift.contains(ssCtrl))
        sink->keyEvent(VK_CONTROL, false, false);
}

namespace {

// One colour part of row i: the start part plus the ceiling of its share of the difference, kept to 8 bits.
int gradientPart(int from, int to, int row, int height)
{
    const double step = std::ceil(static_cast<double>(row) * (to - from) / height);
    return (from + static_cast<int>(step)) & 0xFF;
}

} // namespace

void DrawGradient(QPainter& Canvas, const QRect& Rect, std::uint32_t ColorFrom, std::uint32_t ColorTo)
{
    const int left = Rect.left();
    const int top = Rect.top();
    const int right = Rect.left() + Rect.width();
    const int bottom = Rect.top() + Rect.height();
    const int height = bottom - top;
    if (height <= 0 || right <= left)
        return;
    const QColor from = ColorFromBGR(ColorFrom);
    const QColor to = ColorFromBGR(ColorTo);
    QPen pen = Canvas.pen();
    for (int i = 0; i < height; ++i) {
        const QColor color(gradientPart(from.red(), to.red(), i, height),
                           gradientPart(from.green(), to.green(), i, height),
                           gradientPart(from.blue(), to.blue(), i, height));
        pen.setColor(color);
        Canvas.setPen(pen);
        // A one-row rectangle paints Left..Right-1 exactly, whatever the pen's width or cap.
        Canvas.fillRect(QRect(left, top + i, right - left, 1), color);
    }
}

QColor ColorFromBGR(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t BGRFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}
