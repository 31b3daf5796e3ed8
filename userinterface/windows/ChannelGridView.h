// The channel set-up window's grid control: paints the 15 x 10 cells from cached tiles and forwards the
// mouse and keys to the window in cell coordinates.
#pragma once

#include "ChannelGridModel.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

// The tile of each cell look at one cell size: gradient, frame and nothing else. Rebuilt when the size
// changes, never per repaint.
class CellTiles {
public:
    const QImage& tile(CellTile Tile, QSize Size);
    static QColor Background(); // (247, 247, 247)

private:
    QSize m_size;
    std::array<QImage, 7> m_tiles;
};

// Draws one look's tile into Canvas at Rect: the gradient or fill and the frame.
void PaintCellTile(QPainter& Canvas, const QRect& Rect, CellTile Tile);

// Owned by the channel set-up window; GUI thread only. Cells are 40 x 25 pixels, Rx columns left to right
// and Tx rows top to bottom; a point on no cell is reported to nobody.
class ChannelGridView : public QWidget {
    Q_OBJECT
public:
    explicit ChannelGridView(QWidget* parent = nullptr);

    static constexpr int kCellWidth = 40;
    static constexpr int kCellHeight = 25;

    // The grid it paints, and whether the compensation values are shown.
    void setModel(const ChannelGridModel* Model) { m_model = Model; }
    std::function<bool()> ShowComp;

    // The cell under a point, or (-1, -1).
    static QPoint CellAt(const QPoint& Pos);
    QRect CellRect(int Tx, int Rx) const;

    // Cell: X Rx column, Y Tx row.
    std::function<void(QPoint Cell, bool Ctrl)> OnMouseDown;
    std::function<void(QPoint Cell, bool LeftHeld, bool Ctrl)> OnMouseMove;
    std::function<void()> OnMouseLeave;
    std::function<void(QPoint Cell, bool Ctrl)> OnMouseUp;
    std::function<void(QChar Key)> OnKeyPress;      // every character typed, Backspace as $08
    std::function<void(int Key)> OnKeyUp;           // every key released

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    const ChannelGridModel* m_model = nullptr;
    CellTiles m_tiles;
};
