// An HSV colour wheel: hue round the wheel, saturation out from the centre, value as a darkening, a marker.
#include "widgets/HsvWheel.h"

#include "ColourWheelDemo.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

HsvWheel::HsvWheel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int HsvWheel::radius() const
{
    return std::min(width(), height()) / 2;
}

void HsvWheel::setHsv(int hue, int saturation, int value, const QColor* exact)
{
    hue = NormalisedHue(hue);
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    const QColor color = exact != nullptr ? exact->toRgb() : QColor::fromHsv(hue, saturation, value).toRgb();
    if (hue == m_hue && saturation == m_saturation && value == m_value && color == m_color)
        return;
    const bool moved = hue != m_hue || saturation != m_saturation || value != m_value;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    const bool recoloured = color != m_color;
    m_color = color;
    if (moved)
        update();
    if (recoloured)
        emit changed();
}

void HsvWheel::setHue(int hue)
{
    setHsv(hue, m_saturation, m_value);
}

void HsvWheel::setSaturation(int saturation)
{
    setHsv(m_hue, saturation, m_value);
}

void HsvWheel::setValue(int value)
{
    setHsv(m_hue, m_saturation, value);
}

void HsvWheel::setSelectedColor(const QColor& color)
{
    const int hue = color.hsvHue();
    setHsv(hue < 0 ? m_hue : hue, color.hsvSaturation(), color.value(), &color);
}

void HsvWheel::setMarkerStyle(MarkerStyle style)
{
    if (style == m_marker)
        return;
    m_marker = style;
    update();
}

QPoint HsvWheel::markerPosition() const
{
    int x = 0;
    int y = 0;
    UpdateCoords(radius(), x, y, m_hue, m_saturation);
    return {x, y};
}

void HsvWheel::selectAt(int X, int Y)
{
    selectAtWithHue(X, Y, PolarOf(radius(), X, Y).Angle);
}

void HsvWheel::selectAtWithHue(int X, int Y, int Hue)
{
    const int r = radius();
    const int distance = PolarOf(r, X, Y).Distance;
    const int s = r > distance ? MulDivRound(distance, 255, r) : 255;
    setHsv(Hue, s, m_value);
}

void HsvWheel::resizeEvent(QResizeEvent*)
{
    m_wheel = QImage();
}

void HsvWheel::paintWheel()
{
    const int r = radius();
    m_wheel = QImage(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
    m_wheel.fill(Qt::transparent);
    if (r <= 0)
        return;
    QPainter p(&m_wheel);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(r + 0.5, r + 0.5);
    // Qt's conical gradient turns counter-clockwise on screen from 3 o'clock, as the hue does.
    QConicalGradient hues(centre, 0);
    for (int i = 0; i <= 12; ++i)
        hues.setColorAt(i / 12.0, QColor::fromHsv((i * 30) % 360, 255, 255));
    p.setBrush(hues);
    p.drawEllipse(centre, r, r);
    QRadialGradient whiteness(centre, r);
    whiteness.setColorAt(0, Qt::white);
    whiteness.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(whiteness);
    p.drawEllipse(centre, r, r);
}

void HsvWheel::paintEvent(QPaintEvent*)
{
    if (m_wheel.isNull())
        paintWheel();
    QPainter p(this);
    p.drawImage(0, 0, m_wheel);
    const int r = radius();
    if (m_value < 255 && r > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 255 - m_value));
        p.drawEllipse(QPointF(r + 0.5, r + 0.5), r, r);
    }
    const QPoint m = markerPosition();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(m_value > 128 ? Qt::black : Qt::white, 1));
    p.drawLine(m.x() - 6, m.y(), m.x() + 6, m.y());
    p.drawLine(m.x(), m.y() - 6, m.x(), m.y() + 6);
    if (m_marker == MarkerStyle::CrossCircle) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(m) + QPointF(0.5, 0.5), 5, 5);
    }
}
