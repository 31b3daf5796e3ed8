// The colour shape.
#include "widgets/ColorShape.h"

#include <QMouseEvent>
#include <QPainter>

ColorShape::ColorShape(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(13, 13);
    setCursor(Qt::PointingHandCursor);
}

void ColorShape::setBrushColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void ColorShape::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()) && OnMouseUp)
        OnMouseUp(this);
    QWidget::mouseReleaseEvent(event);
}
