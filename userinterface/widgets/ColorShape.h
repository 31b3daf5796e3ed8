// A small rounded square filled with a colour, that reports a mouse button released over it.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A widget of the GUI thread, owned by its parent.
class ColorShape : public QWidget {
    Q_OBJECT
public:
    explicit ColorShape(QWidget* parent = nullptr);

    const QColor& brushColor() const { return m_color; }
    void setBrushColor(const QColor& color);

    // Any mouse button released over the shape.
    std::function<void(QObject* Sender)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color = Qt::white;
};
