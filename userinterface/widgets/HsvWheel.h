// An HSV colour wheel: hue round the wheel, saturation out from the centre, value as a darkening, a marker.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

// Hue runs counter-clockwise from the right (0) with y growing downwards, saturation from the centre (0) to
// the rim (255) of the circle of radius min(width, height) / 2 centred on (radius, radius). The gradient is
// painted once per size into a cached image; a value below 255 darkens it as it is drawn. Mouse input is
// ignored: the program sets the colour. A widget of the GUI thread, owned by its parent.
class HsvWheel : public QWidget {
    Q_OBJECT
public:
    enum class MarkerStyle { Cross, CrossCircle };

    explicit HsvWheel(QWidget* parent = nullptr);

    int hue() const { return m_hue; }               // 0..359
    int saturation() const { return m_saturation; } // 0..255
    int value() const { return m_value; }           // 0..255
    void setHue(int hue);
    void setSaturation(int saturation);
    void setValue(int value);
    // The colour of hue, saturation and value.
    const QColor& selectedColor() const { return m_color; }
    // Takes the colour's hue, saturation and value (a grey keeps the hue).
    void setSelectedColor(const QColor& color);
    MarkerStyle markerStyle() const { return m_marker; }
    void setMarkerStyle(MarkerStyle style);
    // Where the marker stands for the current hue and saturation.
    QPoint markerPosition() const;
    int radius() const;

    // A selection at (X, Y): hue the point's angle round the centre, saturation its distance (255 at the rim
    // and beyond).
    void selectAt(int X, int Y);
    // As selectAt, with hue Hue (brought into 0..359) in place of the point's angle.
    void selectAtWithHue(int X, int Y, int Hue);

signals:
    // The selected colour changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The colour, when given, is taken as it is (a round trip through HSV may be off by one).
    void setHsv(int hue, int saturation, int value, const QColor* exact = nullptr);
    void paintWheel();

    int m_hue = 240;
    int m_saturation = 255;
    int m_value = 255;
    QColor m_color = QColor(0, 0, 255);
    MarkerStyle m_marker = MarkerStyle::Cross;
    QImage m_wheel; // the gradient at full value, transparent outside the circle
};
