// Typed lines, their painting, pointer tracking and scrolling of the message list box.
#include "KvrListBox.h"

#include "devicelink/KelvraDesktop.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
// Type texts kept in FTypeList beside each line; ItemType reads any text other than kErrorType as
// information.
const QString kInfoType = QStringLiteral("0");
const QString kErrorType = QStringLiteral("1");
} // namespace

TKvrListBox::TKvrListBox(QWidget* parent)
    : QAbstractScrollArea(parent),
      FInfoBackgroundColor(ColorFromBGR(0xF0FFF0)),
      FInfoTextColor(ColorFromBGR(0x008000)),
      FErrorBackgroundColor(ColorFromBGR(0xF0F0FF)),
      FErrorTextColor(ColorFromBGR(0x0000FF)),
      FSelectedColor(ColorFromBGR(0xFFE0C0)),
      FMouseOverColor(ColorFromBGR(0x0000FF))
{
    QFont f(QStringLiteral("Courier New"));
    f.setBold(true);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers mouseMoveEvent with no button held, which the pointer highlight needs.
    viewport()->setMouseTracking(true);
    // The rows cover the viewport; the area below them is filled by paintEvent, so no erase is needed.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The vertical scroll bar counts lines, and its value is the top line's index; the horizontal
    // one counts pixels.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(8);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateScrollBars();
}

TKvrListBox::~TKvrListBox() = default;

int TKvrListBox::KvrAddItem(const QString& Item, TKvrItemType ItemType)
{
    // The type is appended together with the line, so both lists keep the same length; the prefix
    // goes on the text only.
    FTypeList.append(ItemType == TKvrItemType::aError ? kErrorType : kInfoType);
    FItems.append(FItemsPrefix + Item);
    const int index = Count() - 1;
    // The range is updated before scrolling so that the new index fits it. setValue clamps to
    // Count() minus the visible rows: with 30 lines and 10 rows, index 29 gives a top line of 20.
    updateScrollBars();
    if (FAutoScroll && TopIndex() != index)
        SetTopIndex(index); // the scroll range keeps the newest line at the bottom of a full box
    viewport()->update();
    raiseEvent(ItemType);
    widenExtent(FItems.last());
    return index;
}

bool TKvrListBox::KvrAddStrings(const QStringList& List, TKvrItemType ItemType)
{
    try {
        const QString& type = ItemType == TKvrItemType::aError ? kErrorType : kInfoType;
        for (qsizetype i = 0; i < List.size(); ++i)
            FTypeList.append(type);
        for (const QString& line : List)
            FItems.append(FItemsPrefix + line);
        updateScrollBars();
        viewport()->update();
        raiseEvent(ItemType);
        // The loop starts at the first of the lines just appended. An empty List appends nothing
        // but still raises the event once.
        for (qsizetype i = FItems.size() - List.size(); i < FItems.size(); ++i)
            widenExtent(FItems[i]);
    } catch (...) {
        // Left as far as it got, as the caller is told.
        updateScrollBars();
        return false;
    }
    return true;
}

void TKvrListBox::KvrClear()
{
    FItems.clear();
    FTypeList.clear();
    // The caret stays 0 rather than -1, so that it names the first line once lines exist again.
    FItemIndex = -1;
    FCaretIndex = 0;
    FMouseOverIndex = -1;
    FMaxTextWidth = 0;
    updateScrollBars();
    viewport()->update();
}

bool TKvrListBox::KvrDelete(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    FItems.removeAt(Index);
    FTypeList.removeAt(Index);
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
    if (FMouseOverIndex >= Count())
        FMouseOverIndex = -1;
    // std::max(0, ...) keeps the clamp's upper bound from falling below its lower bound when the
    // list empties.
    FCaretIndex = std::clamp(FCaretIndex, 0, std::max(0, Count() - 1));
    // Every line is measured again, because the removed line may have been the widest and
    // widenExtent only grows.
    UpdateHorizontalExtent();
    viewport()->update();
    return true;
}

bool TKvrListBox::KvrSetItemIndex(int Index)
{
    if (Index < -1 || Index >= Count())
        return false;
    FItemIndex = Index;
    // With -1 the caret stays where it was. FFocused is set as well, so the pointer highlight does
    // not cover this line.
    if (Index >= 0)
        FCaretIndex = Index;
    FFocused = Index;
    viewport()->update();
    return true;
}

QString TKvrListBox::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        return QString();
    return FItems[Index];
}

bool TKvrListBox::SetItem(int Index, const QString& Text)
{
    if (Index < 0 || Index >= Count())
        return false;
    // No prefix is added here. A shorter text leaves the extent as wide as it was.
    FItems[Index] = Text;
    widenExtent(Text);
    viewport()->update();
    return true;
}

TKvrItemType TKvrListBox::ItemType(int Index) const
{
    // An index outside the type list reads as information.
    if (Index >= 0 && Index < FTypeList.size() && FTypeList[Index] == kErrorType)
        return TKvrItemType::aError;
    return TKvrItemType::aInfo;
}

int TKvrListBox::TopIndex() const
{
    return verticalScrollBar()->value();
}

void TKvrListBox::SetTopIndex(int Index)
{
    verticalScrollBar()->setValue(Index); // limited to the scroll range
}

void TKvrListBox::SetItemHeight(int Height)
{
    // A zero or negative height is refused, which also keeps the divisions by FItemHeight in
    // ItemAt, visibleRows and paintEvent from dividing by zero.
    if (Height <= 0 || Height == FItemHeight)
        return;
    FItemHeight = Height;
    updateScrollBars();
    viewport()->update();
}

int TKvrListBox::ItemAt(const QPoint& viewportPoint) const
{
    if (viewportPoint.y() < 0 || viewportPoint.x() < 0 || viewportPoint.x() >= viewport()->width())
        return -1;
    const int index = TopIndex() + viewportPoint.y() / FItemHeight;
    return index < Count() ? index : -1;
}

void TKvrListBox::SetMouseHighlight(bool Value)
{
    FMouseHighlight = Value;
    viewport()->update();
}

QColor TKvrListBox::Color() const
{
    return palette().color(QPalette::Base);
}

void TKvrListBox::SetColor(const QColor& Value)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, Value);
    setPalette(p);
    viewport()->update();
}

QSize TKvrListBox::sizeHint() const
{
    return QSize(120, 97);
}

void TKvrListBox::setColor(QColor& field, const QColor& value)
{
    if (field == value)
        return;
    field = value;
    viewport()->update();
}

void TKvrListBox::raiseEvent(TKvrItemType ItemType)
{
    const TNotifyEvent& event = ItemType == TKvrItemType::aError ? OnErrorItem : OnInfoItem;
    if (event)
        event(this);
}

int TKvrListBox::textWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

void TKvrListBox::widenExtent(const QString& text)
{
    const int width = textWidth(text);
    // A running maximum that only grows; narrowing needs UpdateHorizontalExtent.
    if (width > FMaxTextWidth) {
        FMaxTextWidth = width;
        updateScrollBars();
    }
}

void TKvrListBox::UpdateHorizontalExtent()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : FItems)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    FMaxTextWidth = widest;
    updateScrollBars();
}

int TKvrListBox::visibleRows() const
{
    // Counts at least one row, so a viewport shorter than one line still scrolls by a page of one.
    return std::max(1, viewport()->height() / FItemHeight);
}

void TKvrListBox::updateScrollBars()
{
    const int rows = visibleRows();
    verticalScrollBar()->setPageStep(rows);
    // The top index stops where the last page fills the box: 25 lines and 10 rows give 0..15, and
    // fewer lines than rows give 0..0.
    verticalScrollBar()->setRange(0, std::max(0, Count() - rows));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    // In pixels: the extent minus the viewport width, or 0 when every line fits.
    horizontalScrollBar()->setRange(0, std::max(0, HorizontalExtent() - viewport()->width()));
}

void TKvrListBox::DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected, bool HasFocus)
{
    QColor textColor;
    QColor rowColor;
    // QStringList::value gives an empty string outside the list, so such a line is painted in
    // information colours.
    if (FTypeList.value(Index) == kErrorType) {
        textColor = FErrorTextColor;
        rowColor = FErrorBackgroundColor;
    } else {
        rowColor = FInfoBackgroundColor;
        textColor = FInfoTextColor;
    }
    // The selection replaces only the background; the text keeps its type's colour.
    if (Selected)
        rowColor = FSelectedColor;
    // The pointer colour replaces the whole row, except on the line with the focus rectangle and
    // on the line last painted with it.
    if (FMouseHighlight && Index == FMouseOverIndex && !HasFocus && Index != FFocused) {
        Painter.fillRect(Rect, FMouseOverColor);
    } else if (HasFocus) {
        Painter.fillRect(Rect, rowColor);
        QPen pen(textColor, 1, Qt::DotLine);
        Painter.setPen(pen);
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(Rect.adjusted(0, 0, -1, -1));
        // Recorded while painting and kept after the focus goes, so that line stays out of the
        // pointer highlight.
        FFocused = Index;
    } else {
        Painter.fillRect(Rect, rowColor);
    }
    Painter.setPen(textColor);
    const QFontMetrics metrics(font());
    // The baseline sits one ascent below the row's top; Rect.left() already carries the sideways
    // scroll.
    Painter.drawText(QPoint(Rect.left(), Rect.top() + metrics.ascent()), FItems[Index]);
}

void TKvrListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = viewport()->rect();
    // With opaque painting nothing erases the viewport, so the area below the last line is filled
    // here first.
    painter.fillRect(area, Color());
    const int offset = horizontalScrollBar()->value();
    // Each row reaches the wider of the extent and the visible right edge, so its colour fills the
    // whole width at any scroll position.
    const int width = std::max(HorizontalExtent(), area.width() + offset);
    const int first = TopIndex();
    // One more row covers a partly shown row at the bottom. An empty list gives last -1, and the
    // loop does not run.
    const int last = std::min(Count() - 1, first + area.height() / FItemHeight + 1);
    const bool focused = hasFocus();
    for (int i = first; i <= last; ++i) {
        const QRect row(-offset, (i - first) * FItemHeight, width, FItemHeight);
        DrawItem(painter, i, row, i == FItemIndex, focused && i == FCaretIndex);
    }
}

void TKvrListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TKvrListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = ItemAt(event->position().toPoint());
        // A click below the last line leaves the selection as it was.
        if (index >= 0) {
            FItemIndex = index;
            FCaretIndex = index;
        }
    }
    viewport()->update();
}

void TKvrListBox::mouseReleaseEvent(QMouseEvent*)
{
    viewport()->update();
}

void TKvrListBox::mouseMoveEvent(QMouseEvent* event)
{
    // With the highlight off, the pointer index is left as it stands.
    if (!FMouseHighlight)
        return;
    FMouseOverIndex = ItemAt(event->position().toPoint());
    viewport()->update();
}

void TKvrListBox::moveSelection(int index)
{
    if (Count() == 0)
        return;
    // Clamped so that Page Down past the end lands on the last line; the box then scrolls only as
    // far as needed to show it.
    index = std::clamp(index, 0, Count() - 1);
    FItemIndex = index;
    FCaretIndex = index;
    if (index < TopIndex())
        SetTopIndex(index);
    else if (index >= TopIndex() + visibleRows())
        SetTopIndex(index - visibleRows() + 1);
}

void TKvrListBox::keyPressEvent(QKeyEvent* event)
{
    // Without a selection the first arrow key selects the line with the focus rectangle.
    const bool none = FItemIndex < 0;
    const int current = none ? FCaretIndex : FItemIndex;
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(none ? current : current - 1); break;
    case Qt::Key_Down: moveSelection(none ? current : current + 1); break;
    case Qt::Key_PageUp: moveSelection(current - visibleRows()); break;
    case Qt::Key_PageDown: moveSelection(current + visibleRows()); break;
    case Qt::Key_Home: moveSelection(0); break;
    case Qt::Key_End: moveSelection(Count() - 1); break;
    default:
        // Other keys go to the scroll area, which may scroll; no repaint is needed here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    viewport()->update();
}

bool TKvrListBox::viewportEvent(QEvent* event)
{
    // When the pointer leaves the viewport, the highlighted line is cleared.
    if (event->type() == QEvent::Leave && FMouseOverIndex != -1) {
        FMouseOverIndex = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Rows are painted from the scroll bar values, so a scroll needs only a repaint, not a pixel move.
void TKvrListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TKvrListBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font changes every line's width.
    if (event->type() == QEvent::FontChange)
        UpdateHorizontalExtent();
}

void TKvrListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A repaint adds or removes the focus rectangle, which paintEvent draws only while the box has
    // the focus.
    viewport()->update();
}

void TKvrListBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
