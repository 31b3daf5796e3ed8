// A chart with the rectangle zoom of the left mouse button, an undo of it, and its mouse events as handlers.
#pragma once

#include <qcustomplot.h>

#include <functional>
#include <optional>

// Dragging a rectangle to the right with the left button zooms both axes into it (a rectangle under
// 16 pixels either way does nothing); dragging to the left undoes the zoom, as UndoZoom does. The ranges
// before the first zoom are kept until the zoom is undone. A widget of the GUI thread, owned by its parent.
class ZoomChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit ZoomChart(QWidget* parent = nullptr);

    // Puts the axes back as they were before the first zoom (when zoomed), then raises OnUndoZoom.
    void UndoZoom();
    bool Zoomed() const { return m_saved.has_value(); }
    // Forgets the ranges saved before the zoom, so that a later undo leaves the axes as they are set now.
    void DiscardZoom() { m_saved.reset(); }

    std::function<void(QObject* Sender)> OnZoom;     // after a zoom
    std::function<void(QObject* Sender)> OnUndoZoom; // after an undo, whether or not it was zoomed
    std::function<void(QMouseEvent* Event)> OnMouseDown;
    std::function<void(QMouseEvent* Event)> OnMouseUp; // after a zoom that the release ended
    std::function<void(QMouseEvent* Event)> OnMouseMove;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Ranges {
        QCPRange x;
        QCPRange y;
    };
    std::optional<Ranges> m_saved;
};
