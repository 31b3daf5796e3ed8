// The channel set-up grid control: cell tiles, painting and the mouse and keys in cell coordinates.
#include "windows/ChannelGridView.h"

#include "devicelink/KelvraDesktop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Packs the three channels with red in the low byte and blue in bits 16 to 23, so Bgr(0, 128, 0)
// is 0x008000 and Bgr(255, 0, 0) is 0x0000FF; ColorFromBGR turns such a value back into a QColor.
constexpr std::uint32_t Bgr(int R, int G, int B)
{
    return static_cast<std::uint32_t>(B) << 16 | static_cast<std::uint32_t>(G) << 8 | static_cast<std::uint32_t>(R);
}

struct TileColours {
    std::uint32_t From, To, Frame;
    // Flat looks also use From as the fill, and To is ignored; Disabled and the Plain fallback are
    // the flat ones.
    bool Flat; // filled with From, no gradient
};

TileColours ColoursOf(CellTile Tile)
{
    switch (Tile) {
    case CellTile::Trackpad: return {Bgr(176, 255, 176), Bgr(0, 185, 0), Bgr(0, 128, 0), false};
    case CellTile::Button: return {Bgr(138, 203, 255), Bgr(0, 113, 204), Bgr(0, 66, 119), false};
    case CellTile::ScopeChannel: return {Bgr(255, 106, 106), Bgr(196, 0, 0), Bgr(46, 46, 46), false};
    case CellTile::Selected: return {Bgr(168, 242, 255), Bgr(66, 226, 255), Bgr(46, 46, 46), false};
    case CellTile::Disabled: return {Bgr(242, 242, 242), Bgr(242, 242, 242), Bgr(192, 192, 192), true};
    case CellTile::TotalPreview: return {Bgr(230, 255, 230), Bgr(106, 255, 106), Bgr(0, 128, 0), false};
    case CellTile::Plain: break;
    }
    // Plain, and any value the switch does not name, gets a flat light fill with a black frame.
    return {Bgr(247, 247, 247), Bgr(247, 247, 247), Bgr(0, 0, 0), true};
}

} // namespace

void PaintCellTile(QPainter& Canvas, const QRect& Rect, CellTile Tile)
{
    const TileColours c = ColoursOf(Tile);
    if (c.Flat)
        Canvas.fillRect(Rect, ColorFromBGR(c.From));
    else
        DrawGradient(Canvas, Rect, c.From, c.To);
    Canvas.setPen(ColorFromBGR(c.Frame));
    Canvas.setBrush(Qt::NoBrush);
    // The frame is drawn one pixel in from the right and bottom edges, so it lies inside Rect and
    // neighbouring tiles do not overlap.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
}

QColor CellTiles::Background()
{
    return QColor(247, 247, 247);
}

const QImage& CellTiles::tile(CellTile Tile, QSize Size)
{
    // All cached tiles belong to one size: a new size empties every slot, and each tile is
    // repainted lazily on its next request.
    if (Size != m_size) {
        m_size = Size;
        for (QImage& image : m_tiles)
            image = QImage();
    }
    // The slot is picked by the enum's numeric value, so the seven slots hold one image per look.
    QImage& image = m_tiles[static_cast<std::size_t>(Tile)];
    if (image.isNull()) {
        image = QImage(Size, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintCellTile(painter, image.rect(), Tile);
    }
    return image;
}

ChannelGridView::ChannelGridView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true); // the area modes preview under the pointer without a button held
    setFocusPolicy(Qt::StrongFocus);
    // The paint handler covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ChannelGridView::sizeHint() const
{
    return QSize(kChannelRxs * kCellWidth, kChannelTxs * kCellHeight);
}

QPoint ChannelGridView::CellAt(const QPoint& Pos)
{
    // Needed because integer division truncates toward zero: x = -10 would give -10 / 40 = 0 and
    // report column 0 without this test.
    if (Pos.x() < 0 || Pos.y() < 0)
        return QPoint(-1, -1);
    const int r = Pos.x() / kCellWidth;
    const int t = Pos.y() / kCellHeight;
    if (r >= kChannelRxs || t >= kChannelTxs)
        return QPoint(-1, -1);
    return QPoint(r, t);
}

QRect ChannelGridView::CellRect(int Tx, int Rx) const
{
    return QRect(Rx * kCellWidth, Tx * kCellHeight, kCellWidth, kCellHeight);
}

void ChannelGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background fill covers any area beyond the 400 x 375 cell block, and is all that shows
    // while no model is set.
    painter.fillRect(rect(), CellTiles::Background());
    if (m_model == nullptr)
        return;
    // With no ShowComp callback the compensation values are shown.
    const bool showComp = ShowComp ? ShowComp() : true;
    const QSize cell(kCellWidth, kCellHeight);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r) {
            const CellLook look = m_model->LookOf(t, r, showComp);
            const QRect box = CellRect(t, r);
            painter.drawImage(box.topLeft(), m_tiles.tile(look.Tile, cell));
            const QString& text = m_model->GridText[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
            if (look.Text && !text.isEmpty())
                painter.drawText(box.adjusted(6, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
}

void ChannelGridView::mousePressEvent(QMouseEvent* event)
{
    // Clicking takes the keyboard focus, so the typed values that follow reach this grid.
    setFocus(Qt::MouseFocusReason);
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() >= 0 && event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(cell, (event->modifiers() & Qt::ControlModifier) != 0);
}

void ChannelGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() >= 0 && OnMouseMove)
        OnMouseMove(cell, (event->buttons() & Qt::LeftButton) != 0, (event->modifiers() & Qt::ControlModifier) != 0);
}

void ChannelGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cell = CellAt(event->position().toPoint());
    if (cell.x() >= 0 && event->button() == Qt::LeftButton && OnMouseUp)
        OnMouseUp(cell, (event->modifiers() & Qt::ControlModifier) != 0);
}

void ChannelGridView::leaveEvent(QEvent*)
{
    if (OnMouseLeave)
        OnMouseLeave();
}

void ChannelGridView::keyPressEvent(QKeyEvent* event)
{
    QString text = event->text();
    // Backspace is forced to the 0x08 character whatever text the platform gives it.
    if (event->key() == Qt::Key_Backspace)
        text = QString(QChar(0x08));
    // With no text or no handler the key goes to the base class, which passes it on to the parent.
    if (text.isEmpty() || !OnKeyPress) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Delete types no character: it acts when released, as a backspace.
    for (const QChar c : text)
        if (c != QChar(0x7F))
            OnKeyPress(c);
}

void ChannelGridView::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are skipped, so a held Delete acts only once, on the real release.
    if (event->isAutoRepeat() || !OnKeyUp) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    OnKeyUp(event->key());
}
