// The list box of the main window's dongle list and message list: typed lines painted in their type's colours.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

enum class TKvrItemType : std::uint8_t { aInfo, aError };

using TNotifyEvent = std::function<void(QObject* Sender)>;

// Every line carries a type (information or error) and is painted in that type's colours. The box keeps
// the newest line in view, highlights the line under the pointer, scrolls sideways as far as its widest
// line and raises one event per added information line and one per added error line. Lines go in only
// through the Kvr operations (and SetItem for a line's text), so the type list stays in step with them.
// A widget of the GUI thread, owned by its parent window.
class TKvrListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TKvrListBox(QWidget* parent = nullptr);
    ~TKvrListBox() override;

    // Appends one line (ItemsPrefix in front) and returns its index.
    int KvrAddItem(const QString& Item, TKvrItemType ItemType);
    // Appends all lines of List with one type and raises the type's event once; false when that failed.
    bool KvrAddStrings(const QStringList& List, TKvrItemType ItemType);
    void KvrClear();
    // Removes one line and its type; false, changing nothing, for an index outside the list.
    bool KvrDelete(int Index);
    // Selects line Index (-1 clears the selection); false, changing nothing, outside -1..Count()-1.
    bool KvrSetItemIndex(int Index);

    int Count() const { return static_cast<int>(FItems.size()); }
    const QStringList& Items() const { return FItems; }
    // The text of a line; empty outside the list.
    QString Item(int Index) const;
    // Replaces the text of an existing line, keeping its type; false outside the list.
    bool SetItem(int Index, const QString& Text);
    TKvrItemType ItemType(int Index) const;
    const QStringList& TypeList() const { return FTypeList; }
    // The selected line, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    int TopIndex() const;
    void SetTopIndex(int Index);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Height);
    // Widest line plus 5 pixels: how far the box scrolls sideways.
    int HorizontalExtent() const { return FMaxTextWidth + 5; }
    // The line at a point of the viewport, -1 where there is none.
    int ItemAt(const QPoint& viewportPoint) const;
    int MouseOverIndex() const { return FMouseOverIndex; }
    int Focused() const { return FFocused; }

    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    bool MouseHighlight() const { return FMouseHighlight; }
    void SetMouseHighlight(bool Value);
    const QString& ItemsPrefix() const { return FItemsPrefix; }
    void SetItemsPrefix(const QString& Value) { FItemsPrefix = Value; }
    QColor InfoBackgroundColor() const { return FInfoBackgroundColor; }
    void SetInfoBackgroundColor(const QColor& Value) { setColor(FInfoBackgroundColor, Value); }
    QColor InfoTextColor() const { return FInfoTextColor; }
    void SetInfoTextColor(const QColor& Value) { setColor(FInfoTextColor, Value); }
    QColor ErrorBackgroundColor() const { return FErrorBackgroundColor; }
    void SetErrorBackgroundColor(const QColor& Value) { setColor(FErrorBackgroundColor, Value); }
    QColor ErrorTextColor() const { return FErrorTextColor; }
    void SetErrorTextColor(const QColor& Value) { setColor(FErrorTextColor, Value); }
    QColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(const QColor& Value) { setColor(FSelectedColor, Value); }
    QColor MouseOverColor() const { return FMouseOverColor; }
    void SetMouseOverColor(const QColor& Value) { setColor(FMouseOverColor, Value); }
    // The colour of the area below the last line.
    QColor Color() const;
    void SetColor(const QColor& Value);

    TNotifyEvent OnInfoItem;
    TNotifyEvent OnErrorItem;

    QSize sizeHint() const override;

protected:
    // Paints one line: row colour by type, selection, pointer and focus, then its text.
    void DrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected, bool HasFocus);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setColor(QColor& field, const QColor& value);
    void raiseEvent(TKvrItemType ItemType);
    int textWidth(const QString& text) const;
    // Widens the extent for one line (a running maximum).
    void widenExtent(const QString& text);
    // Measures every line again (after a removal or a font change).
    void UpdateHorizontalExtent();
    void updateScrollBars();
    int visibleRows() const;
    void moveSelection(int index);

    QStringList FItems;
    QStringList FTypeList;
    bool FAutoScroll = true;
    int FMouseOverIndex = -1;
    bool FMouseHighlight = true;
    int FFocused = -1;
    QString FItemsPrefix;
    QColor FInfoBackgroundColor;
    QColor FInfoTextColor;
    QColor FErrorBackgroundColor;
    QColor FErrorTextColor;
    QColor FSelectedColor;
    QColor FMouseOverColor;
    int FItemIndex = -1;
    int FCaretIndex = 0; // the line that carries the focus rectangle while the box has the focus
    int FItemHeight = 13;
    int FMaxTextWidth = 0;
};
