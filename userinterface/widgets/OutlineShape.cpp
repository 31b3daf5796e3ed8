// A rounded rectangle outline with a clear inside.
#include "widgets/OutlineShape.h"

#include <QPainter>

#include <algorithm>

OutlineShape::OutlineShape(QWidget* parent)
    : QWidget(parent)
{
    // Clicks and wheel turns go to the widgets beneath, so the outline can lie over a control
    // without blocking it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::setPenColor(const QColor& color)
{
    if (color == m_pen)
        return;
    m_pen = color;
    update();
}

void OutlineShape::setPenWidth(int width)
{
    // A width below 1 becomes 1, so setPenWidth(0) or a negative width keeps or sets a 1-pixel
    // pen.
    width = std::max(width, 1);
    if (width == m_width)
        return;
    m_width = width;
    update();
}

void OutlineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_pen, m_width));
    p.setBrush(Qt::NoBrush);
    const double half = m_width / 2.0;
    // The stroke is centred on the path, so insetting by half the pen keeps it inside the widget;
    // with width 4 on a 100x40 widget, r is 96x36 and the corner radius below is 9.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    const double corner = std::min(r.width(), r.height()) / 4;
    p.drawRoundedRect(r, corner, corner);
}
