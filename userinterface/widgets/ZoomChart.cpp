// The zoom chart.
#include "widgets/ZoomChart.h"

#include <QMouseEvent>

namespace {
// A rectangle smaller than this either way counts as a stray click, not a zoom.
constexpr int kMinimumZoomPixels = 16;
} // namespace

ZoomChart::ZoomChart(QWidget* parent)
    : QCustomPlot(parent)
{
    // The left-button drag rectangle now zooms; QCustomPlot calls processRectZoom when it ends.
    setSelectionRectMode(QCP::srmZoom);
}

void ZoomChart::UndoZoom()
{
    // The axes go back only when ranges were saved; OnUndoZoom is raised either way.
    if (m_saved) {
        xAxis->setRange(m_saved->x);
        yAxis->setRange(m_saved->y);
        m_saved.reset();
    }
    if (OnUndoZoom)
        OnUndoZoom(this);
    replot(rpQueuedReplot);
}

void ZoomChart::processRectZoom(QRect rect, QMouseEvent* event)
{
    // The rectangle runs from where the button went down to where it came up.
    if (rect.width() < 0) {
        // A negative width means the drag went to the left, which undoes the zoom.
        UndoZoom();
        return;
    }
    const QRect r = rect.normalized();
    // A 100x10 drag, for instance, is ignored because its height is under 16.
    if (r.width() < kMinimumZoomPixels || r.height() < kMinimumZoomPixels) {
        replot(rpQueuedReplot); // takes the rectangle off the screen
        return;
    }
    // Only the first zoom saves the ranges, so after several zooms one undo returns to the view
    // before all of them.
    if (!m_saved)
        m_saved = Ranges{xAxis->range(), yAxis->range()};
    QCustomPlot::processRectZoom(r, event);
    if (OnZoom)
        OnZoom(this);
}

void ZoomChart::mousePressEvent(QMouseEvent* event)
{
    // Only the left button draws a zoom rectangle.
    if (event->button() == Qt::LeftButton)
        QCustomPlot::mousePressEvent(event);
    else
        QWidget::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(event);
}

void ZoomChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QCustomPlot::mouseReleaseEvent(event);
    else
        QWidget::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(event);
}

void ZoomChart::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event);
}

void ZoomChart::enterEvent(QEnterEvent* event)
{
    QCustomPlot::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter();
}

void ZoomChart::leaveEvent(QEvent* event)
{
    QCustomPlot::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}
