// Tests of the message list box: indices and types, events, extent, and the colours its rows are painted in.
#include "KvrListBox.h"

#include "devicelink/KelvraDesktop.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a shown box whose callbacks count info and error events and remember the sender.
class KvrListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height fits exactly five rows of 13 pixels inside the frame, which the TopIndex
        // checks rely on.
        box.resize(240, 5 * 13 + 2 * box.frameWidth());
        box.show();
        box.OnInfoItem = [this](QObject* sender) {
            ++infoEvents;
            lastSender = sender;
        };
        box.OnErrorItem = [this](QObject* sender) {
            ++errorEvents;
            lastSender = sender;
        };
    }

    // Grabbing the viewport renders the rows as the box paints them, without the frame.
    QImage paint() { return box.viewport()->grab().toImage(); }

    // The row colour: a pixel at the row's right end, where no text reaches.
    QColor rowColor(const QImage& image, int row) const
    {
        // Samples 3 pixels in from the right edge, at the row's vertical middle. The short test
        // texts never reach that far.
        return image.pixelColor(image.width() - 3, row * box.ItemHeight() + box.ItemHeight() / 2);
    }

    // The text colour: the row's pixel farthest from its row colour.
    QColor textColor(const QImage& image, int row) const
    {
        // Scans the row's left half for the pixel with the largest red, green and blue distance
        // from the row colour. A uniform row returns the row colour itself, since no distance
        // exceeds 0.
        const QColor background = rowColor(image, row);
        QColor best = background;
        int bestDistance = 0;
        for (int y = row * box.ItemHeight(); y < (row + 1) * box.ItemHeight(); ++y) {
            for (int x = 0; x < image.width() / 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                              std::abs(c.blue() - background.blue());
                if (d > bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
        }
        return best;
    }

    void moveMouseTo(int row)
    {
        const QPointF at(20, row * box.ItemHeight() + 3);
        // The point is 3 pixels into the row, with no button held, sent straight to the viewport
        // where the box tracks the pointer.
        QMouseEvent move(QEvent::MouseMove, at, box.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &move);
    }

    void click(int row)
    {
        const QPointF at(20, row * box.ItemHeight() + 3);
        // Only a press is sent, with no release; the tests need the click only to select and focus
        // the row.
        QMouseEvent press(QEvent::MouseButtonPress, at, box.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &press);
    }

    TKvrListBox box;
    int infoEvents = 0;
    int errorEvents = 0;
    QObject* lastSender = nullptr;
};

} // namespace

TEST_F(KvrListBoxTest, LinesCarryPrefixIndexAndType)
{
    // The prefix is put before each line's text, as Items() shows. TypeList() reports types as "0"
    // for info and "1" for error.
    box.SetItemsPrefix(QStringLiteral(" "));
    EXPECT_EQ(box.KvrAddItem(QStringLiteral("first"), TKvrItemType::aInfo), 0);
    EXPECT_EQ(box.KvrAddItem(QStringLiteral("second"), TKvrItemType::aError), 1);
    EXPECT_TRUE(box.KvrAddStrings({QStringLiteral("a"), QStringLiteral("b")}, TKvrItemType::aError));
    EXPECT_EQ(box.Items(), (QStringList{QStringLiteral(" first"), QStringLiteral(" second"), QStringLiteral(" a"),
                                        QStringLiteral(" b")}));
    EXPECT_EQ(box.TypeList(), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                                           QStringLiteral("1")}));
    // A line's text replaced directly keeps its type.
    EXPECT_TRUE(box.SetItem(1, QStringLiteral(" second  -  OUTDATED")));
    EXPECT_EQ(box.ItemType(1), TKvrItemType::aError);
    // Index 4 equals Count(), so SetItem rejects it.
    EXPECT_FALSE(box.SetItem(4, QStringLiteral("past the end")));
    EXPECT_EQ(box.ItemIndex(), -1); // adding never selects
}

TEST_F(KvrListBoxTest, NewestLineStaysInView)
{
    for (int i = 0; i < 20; ++i)
        box.KvrAddItem(QString::number(i), TKvrItemType::aInfo);
    EXPECT_EQ(box.TopIndex(), 15); // the scroll range keeps line 19 at the bottom of five rows

    TKvrListBox still;
    still.resize(box.size());
    still.show();
    // With auto scroll off, adding lines leaves the top line at 0.
    still.SetAutoScroll(false);
    for (int i = 0; i < 20; ++i)
        still.KvrAddItem(QString::number(i), TKvrItemType::aInfo);
    EXPECT_EQ(still.TopIndex(), 0);
}

TEST_F(KvrListBoxTest, OneEventPerAddedLineOrList)
{
    box.KvrAddItem(QStringLiteral("i"), TKvrItemType::aInfo);
    box.KvrAddItem(QStringLiteral("e"), TKvrItemType::aError);
    box.KvrAddItem(QStringLiteral("e"), TKvrItemType::aError);
    EXPECT_EQ(infoEvents, 1);
    EXPECT_EQ(errorEvents, 2);
    EXPECT_EQ(lastSender, &box);

    EXPECT_TRUE(box.KvrAddStrings({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, TKvrItemType::aInfo));
    EXPECT_TRUE(box.KvrAddStrings({}, TKvrItemType::aError)); // an empty list still raises its event
    EXPECT_EQ(infoEvents, 2);
    EXPECT_EQ(errorEvents, 3);
    // Six lines: three added singly and three from the list; the empty list added none.
    EXPECT_EQ(box.Count(), 6);
}

TEST_F(KvrListBoxTest, SelectionAndDeletionCheckTheirIndex)
{
    box.KvrAddStrings({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, TKvrItemType::aInfo);
    box.KvrAddItem(QStringLiteral("d"), TKvrItemType::aError);

    struct Case {
        int index;
        bool accepted;
        int selected;
    };
    // -1 is accepted and clears the selection. Indices outside the lines are rejected and keep the
    // current one: 99 after 3 leaves 3.
    const Case cases[] = {{2, true, 2}, {-1, true, -1}, {4, false, -1}, {-2, false, -1}, {3, true, 3}, {99, false, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(box.KvrSetItemIndex(c.index), c.accepted) << c.index;
        EXPECT_EQ(box.ItemIndex(), c.selected) << c.index;
    }

    // Deleting rejects -1 and Count() itself, leaving all four lines.
    EXPECT_FALSE(box.KvrDelete(-1));
    EXPECT_FALSE(box.KvrDelete(4));
    EXPECT_EQ(box.Count(), 4);
    EXPECT_TRUE(box.KvrDelete(1));
    EXPECT_EQ(box.Items(), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(box.TypeList(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(box.ItemIndex(), 2); // still the error line "d"

    // Clearing also empties the types and the selection.
    box.KvrClear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_TRUE(box.TypeList().isEmpty());
    EXPECT_EQ(box.ItemIndex(), -1);
}

TEST_F(KvrListBoxTest, HorizontalExtentFollowsTheWidestLine)
{
    const QFontMetrics metrics(box.font());
    const QString wide = QStringLiteral("a rather long line that is wider than the box itself");
    // With no lines the extent is just the 5-pixel margin that is added to the widest line's text
    // width.
    EXPECT_EQ(box.HorizontalExtent(), 5);
    box.KvrAddItem(QStringLiteral("short"), TKvrItemType::aInfo);
    box.KvrAddItem(wide, TKvrItemType::aError);
    box.KvrAddItem(QStringLiteral("mid line"), TKvrItemType::aInfo);
    EXPECT_EQ(box.HorizontalExtent(), metrics.horizontalAdvance(wide) + 5);
    // The wide line is wider than the 240-pixel box, so the horizontal scroll bar gets a range.
    EXPECT_GT(box.horizontalScrollBar()->maximum(), 0);

    EXPECT_TRUE(box.KvrDelete(1));
    // The extent is recomputed after a deletion and shrinks to the widest remaining line, so the
    // scroll range drops to 0.
    EXPECT_EQ(box.HorizontalExtent(), metrics.horizontalAdvance(QStringLiteral("mid line")) + 5);
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);

    box.KvrClear();
    EXPECT_EQ(box.HorizontalExtent(), 5);
}

TEST_F(KvrListBoxTest, RowsArePaintedInTheirTypesColours)
{
    box.KvrAddItem(QStringLiteral("WWWW info"), TKvrItemType::aInfo);
    box.KvrAddItem(QStringLiteral("WWWW error"), TKvrItemType::aError);
    box.KvrAddItem(QStringLiteral("WWWW selected error"), TKvrItemType::aError);
    box.KvrSetItemIndex(2);
    const QImage image = paint();

    // $F0FFF0 is pale green, $F0F0FF pale red, $0000FF red, $FFE0C0 pale blue: blue in the high byte.
    EXPECT_EQ(rowColor(image, 0), QColor(240, 255, 240));
    EXPECT_EQ(rowColor(image, 1), QColor(255, 240, 240));
    // The selected error row shows the selection colour, not the error colour.
    EXPECT_EQ(rowColor(image, 2), QColor(192, 224, 255));
    const QColor infoText = textColor(image, 0);
    // Info text must be clearly green and error text clearly red; the margins of 40 and 80 allow
    // for antialiased pixels.
    EXPECT_GT(infoText.green(), infoText.red() + 40);
    EXPECT_GT(infoText.green(), infoText.blue() + 40);
    for (int row : {1, 2}) {
        const QColor errorText = textColor(image, row);
        EXPECT_GT(errorText.red(), errorText.green() + 80) << row;
        EXPECT_GT(errorText.red(), errorText.blue() + 80) << row;
    }
    // Below the last line: the box's own colour.
    EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 2), box.Color());
}

TEST_F(KvrListBoxTest, LineUnderThePointerIsHighlightedUntilItLeaves)
{
    for (int i = 0; i < 3; ++i)
        box.KvrAddItem(QStringLiteral("line"), TKvrItemType::aInfo);
    moveMouseTo(1);
    EXPECT_EQ(box.MouseOverIndex(), 1);
    // The hovered row is painted in the highlight colour, whatever its type.
    EXPECT_EQ(rowColor(paint(), 1), QColor(255, 0, 0)); // the default $0000FF

    // Row 4 lies below the three lines, so no line is under the pointer.
    moveMouseTo(4); // below the last line
    EXPECT_EQ(box.MouseOverIndex(), -1);
    moveMouseTo(2);
    // A Leave event clears the highlight, and the row returns to the info colour.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.viewport(), &leave);
    EXPECT_EQ(box.MouseOverIndex(), -1);
    EXPECT_EQ(rowColor(paint(), 2), QColor(240, 255, 240));

    // With highlighting off, moving over a line sets no index.
    box.SetMouseHighlight(false);
    moveMouseTo(0);
    EXPECT_EQ(box.MouseOverIndex(), -1);
}

TEST_F(KvrListBoxTest, LineLastDrawnWithTheFocusIsNeverHighlighted)
{
    for (int i = 0; i < 4; ++i)
        box.KvrAddItem(QStringLiteral("line"), TKvrItemType::aInfo);
    // Keyboard focus needs an active window. Platforms that never activate it skip the test rather
    // than fail.
    box.activateWindow();
    if (!QTest::qWaitForWindowActive(&box))
        GTEST_SKIP() << "the platform did not activate the window";
    box.setFocus();
    click(2);
    // Painting with the focus records row 2 as the focused line, as Focused() reports.
    paint(); // line 2 is drawn with the focus
    EXPECT_EQ(box.Focused(), 2);

    // Row 2 stays unhighlighted even after the focus is gone and the pointer is over it. Row 3,
    // which was not focused, does get the highlight.
    box.clearFocus();
    moveMouseTo(2);
    EXPECT_EQ(rowColor(paint(), 2), QColor(192, 224, 255)); // selected, not highlighted
    moveMouseTo(3);
    EXPECT_EQ(rowColor(paint(), 3), QColor(255, 0, 0));
}

TEST_F(KvrListBoxTest, ArrowKeysMoveTheSelection)
{
    for (int i = 0; i < 8; ++i)
        box.KvrAddItem(QString::number(i), TKvrItemType::aInfo);
    box.SetTopIndex(0);
    box.KvrSetItemIndex(4);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 5);
    EXPECT_EQ(box.TopIndex(), 1); // scrolled so that line 5 shows
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.ItemIndex(), 3);
    QTest::keyClick(&box, Qt::Key_End);
    // End selects the last line, 7 of 8.
    EXPECT_EQ(box.ItemIndex(), 7);
}
