// A rounded rectangle outline with a clear inside: its pen colour and width are set by the program.
#pragma once

#include <QColor>
#include <QWidget>

// Mouse input passes through to what lies below. A widget of the GUI thread, owned by its parent.
class OutlineShape : public QWidget {
    Q_OBJECT
public:
    explicit OutlineShape(QWidget* parent = nullptr);

    const QColor& penColor() const { return m_pen; }
    void setPenColor(const QColor& color);
    int penWidth() const { return m_width; }
    void setPenWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_pen = Qt::gray;
    int m_width = 1;
};
