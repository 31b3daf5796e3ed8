// The channel set-up grid's rules over its arrays, without a widget: model limits of an area, drags,
// Ctrl toggles and the ten scope slots, disabling, the trailing-disabled warning, typing and the cell looks.
#include "ChannelGridModel.h"

#include <QRect>

#include <gtest/gtest.h>

namespace {

// Builds the chip in aggregate order, passing the default Tx and Rx counts for two consecutive
// pairs of fields.
ChannelGridChip Chip(int MaxTxs, int MaxRxs, int DefTxs, int DefRxs, bool IC738 = false, bool IC787 = false)
{
    return {MaxTxs, MaxRxs, DefTxs, DefRxs, DefTxs, DefRxs, IC738, IC787};
}

// A grid after the start of streaming on that chip.
ChannelGridModel Started(const ChannelGridChip& chip)
{
    ChannelGridModel g;
    g.Chip = chip;
    g.CreateGrid();
    // Slots are assigned before the selection is cleared and again after the start-up set-up, in
    // that order.
    g.AssignScopeBarSlots(true);
    g.ClearGridSelect();
    g.StartupSetup();
    g.AssignScopeBarSlots(false);
    return g;
}

// The selected cells as a rectangle (left, top, right, bottom), or all -1 when none is.
QRect SelectedBox(const ChannelGridModel& g)
{
    // X is the Rx and Y the Tx, so cell Tx t Rx r is QRect(r, t, 1, 1). Uniting with a null QRect
    // gives the other rectangle, so the first selected cell starts the box. With no selected cell
    // the default null QRect is returned.
    QRect box;
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 10; ++r)
            if (g.GridSelect[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)])
                box |= QRect(r, t, 1, 1);
    return box;
}

// Indexes by Tx, then Rx, and returns a reference so tests can set cells.
bool& At(ChannelTable<bool>& table, int t, int r)
{
    return table[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
}

const ChannelGridChip kZRC787 = Chip(9, 8, 5, 5, false, true);
const ChannelGridChip kZRC738 = Chip(6, 5, 3, 4, true, false);
const ChannelGridChip kZRC774 = Chip(15, 10, 15, 10);

} // namespace

TEST(ChannelGridModel, AreaPreviewsAreHeldToTheModel)
{
    const struct {
        const char* name;
        ChannelGridChip chip;
        QPoint pointer;  // X Rx, Y Tx
        QRect preview;   // Rx0 Tx0 to the limited corner
    } cases[] = {
        {"ZRC787 Tx8 Rx7: X 7 limits Y to 1", kZRC787, {7, 8}, QRect(QPoint(0, 0), QPoint(7, 1))},
        {"ZRC787 Tx3 Rx5", kZRC787, {5, 3}, QRect(QPoint(0, 0), QPoint(5, 3))},
        {"ZRC787 Tx8 Rx3: Y 8 limits X to 0", kZRC787, {3, 8}, QRect(QPoint(0, 0), QPoint(0, 8))},
        {"ZRC738 Tx5 Rx4", kZRC738, {4, 5}, QRect(QPoint(0, 0), QPoint(4, 1))},
        {"ZRC738 Tx3 Rx3", kZRC738, {3, 3}, QRect(QPoint(0, 0), QPoint(2, 3))},
        {"ZRC774 not limited", kZRC774, {9, 14}, QRect(QPoint(0, 0), QPoint(9, 14))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelGridModel g = Started(c.chip);
        g.EnterTotalMode();
        // Each preview starts at Rx0 Tx0 and runs to the pointer, shrunk to the model's limits.
        EXPECT_TRUE(g.PreviewTo(c.pointer));
        EXPECT_EQ(SelectedBox(g), c.preview);
        const std::optional<QPoint> totals = g.ApplyTotalArea();
        ASSERT_TRUE(totals);
        // The totals come back as counts, one more than the corner in each direction: corner (7,
        // 1) gives 8 Rxs by 2 Txs.
        EXPECT_EQ(*totals, c.preview.bottomRight() + QPoint(1, 1));
        EXPECT_FALSE(g.TotalDown);
        // Inside the model's grid, a cell is disabled exactly when it lies outside the applied
        // preview.
        for (int t = 0; t < c.chip.MaxTxs; ++t)
            for (int r = 0; r < c.chip.MaxRxs; ++r)
                EXPECT_EQ(At(g.GridDisabled, t, r), !c.preview.contains(r, t)) << t << "," << r;
    }
}

TEST(ChannelGridModel, DragsSelectRectanglesAndCtrlAddsToThem)
{
    ChannelGridModel g = Started(kZRC787);
    // Upwards nothing is limited.
    g.ButtonDown({7, 8}, false);
    EXPECT_FALSE(g.DragTo({7, 8}, false)) << "still the start cell";
    EXPECT_TRUE(g.DragTo({0, 0}, false));
    EXPECT_EQ(SelectedBox(g), QRect(QPoint(0, 0), QPoint(7, 8)));
    // Down and right it is.
    g.ButtonDown({0, 0}, false);
    // The same span dragged down and right is cut to Rx7 Tx1, as in the total preview.
    g.DragTo({7, 8}, false);
    EXPECT_EQ(SelectedBox(g), QRect(QPoint(0, 0), QPoint(7, 1)));
    // Ctrl keeps what was selected; a Ctrl click takes a cell out.
    g.ButtonDown({0, 5}, true);
    g.DragTo({1, 6}, true);
    EXPECT_TRUE(At(g.GridSelect, 1, 7) && At(g.GridSelect, 6, 1));
    g.ButtonDown({1, 6}, true);
    EXPECT_FALSE(At(g.GridSelect, 6, 1));
    // This chip has Rxs 0 to 7, so Rx8 is outside.
    EXPECT_FALSE(g.DragTo({8, 0}, false)) << "outside the model's grid";
}

TEST(ChannelGridModel, TrackpadAreaFromTheSelectedRectangle)
{
    ChannelGridModel g = Started(kZRC774);
    // The corner cell is disabled in both the disabled and the user-disabled layer.
    At(g.GridDisabled, 2, 3) = At(g.GridCHDisabled, 2, 3) = true;
    g.EnterTrackMode();
    g.PreviewTo({3, 2});
    // Cells outside the 4 x 3 preview show as extra sensors, such as Tx0 Rx4.
    EXPECT_TRUE(At(g.TempSelectionButtons, 0, 4)) << "the rest previews as additional sensors";
    const std::optional<QPoint> size = g.ApplyTrackpadArea();
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, QPoint(4, 3)) << "the disabled corner does not shrink the trackpad";
    EXPECT_FALSE(At(g.Selection2D, 2, 3));
    EXPECT_TRUE(At(g.Selection2D, 2, 2));
    EXPECT_TRUE(At(g.SelectionButtons, 3, 0));
    EXPECT_FALSE(At(g.SelectionButtons, 1, 1));

    // A trackpad selection past the total area: only the cells inside it count.
    g.EnterTotalMode();
    g.PreviewTo({5, 7});
    ASSERT_EQ(g.ApplyTotalArea(), QPoint(6, 8));
    g.Chip.TotalTxs = 8;
    g.Chip.TotalRxs = 6;
    g.EnterTrackMode();
    // The trackpad preview to Rx7 Tx9 reaches past the totals and comes back cut to 6 by 8.
    g.PreviewTo({7, 9});
    EXPECT_EQ(g.ApplyTrackpadArea(), QPoint(6, 8));
    EXPECT_TRUE(At(g.Selection2D, 7, 5));
    EXPECT_FALSE(At(g.Selection2D, 8, 5) || At(g.Selection2D, 7, 6) || At(g.Selection2D, 9, 7));

    // A selection that ends with nothing selected changes nothing.
    const auto before = g.TakeSnapshot();
    g.EnterTrackMode();
    g.PreviewTo({9, 9});
    g.LeaveGrid();
    EXPECT_FALSE(g.ApplyTrackpadArea());
    EXPECT_EQ(g.SelectionButtons, before.SelectionButtons);
    EXPECT_EQ(g.Selection2D, before.Selection2D);
}

TEST(ChannelGridModel, ScopeChannelsTakeTenSlotsInRowOrder)
{
    ChannelGridModel g = Started(kZRC774);
    EXPECT_EQ(g.ScopeBarCounter, 10);
    g.EnterScopeMode();
    // A plain press marks one scope channel, which takes one slot.
    g.ButtonDown({3, 2}, false);
    EXPECT_EQ(g.AssignScopeBarSlots(true), 1);
    // Nine Ctrl presses on Tx5 Rx0 to Rx8 fill the tenth slot, so Rx9 is refused and stays
    // unselected.
    for (int r = 0; r < 9; ++r)
        EXPECT_TRUE(g.ButtonDown({r, 5}, true));
    EXPECT_EQ(g.AssignScopeBarSlots(true), 10);
    EXPECT_FALSE(g.ButtonDown({9, 5}, true)) << "an eleventh channel is not taken";
    EXPECT_FALSE(At(g.GridSelect, 5, 9));

    // Taking one out closes the slots up.
    EXPECT_TRUE(g.ButtonDown({0, 5}, true));
    EXPECT_EQ(g.AssignScopeBarSlots(true), 9);
    EXPECT_EQ(std::make_pair(g.ScopeBarTxs[0], g.ScopeBarRxs[0]), std::make_pair(2, 3));
    EXPECT_EQ(std::make_pair(g.ScopeBarTxs[1], g.ScopeBarRxs[1]), std::make_pair(5, 1));

    // A disabled channel loses its scope mark and its slot goes to the next one.
    At(g.GridDisabled, 2, 3) = true;
    // Passing false drops the marks of disabled channels, leaving 8 slots with Tx5 Rx1 moved to
    // slot 0.
    EXPECT_EQ(g.AssignScopeBarSlots(false), 8);
    EXPECT_FALSE(At(g.ScopeBarSelection, 2, 3));
    EXPECT_EQ(std::make_pair(g.ScopeBarTxs[0], g.ScopeBarRxs[0]), std::make_pair(5, 1));
}

TEST(ChannelGridModel, DisablingNeverDarkensAllOfTx0)
{
    ChannelGridModel g = Started(kZRC738); // Tx0..2 x Rx0..3, Rx4 outside the totals
    // With Tx0 Rx0 to Rx2 selected, Rx3 stays on and disabling is allowed. Adding Rx3 would turn
    // off every Tx0 cell inside the totals, so it is refused.
    for (int r = 0; r < 3; ++r)
        At(g.GridSelect, 0, r) = true;
    EXPECT_TRUE(g.CanDisableChannels()) << "Rx3 stays on";
    At(g.GridSelect, 0, 3) = true;
    EXPECT_FALSE(g.CanDisableChannels());

    At(g.GridSelect, 0, 3) = false;
    At(g.GridSelect, 1, 4) = true; // outside the totals: not disabled by the user
    // Disabling marks only the cells inside the totals and clears the whole selection.
    g.DisableSelected();
    EXPECT_TRUE(At(g.GridCHDisabled, 0, 2));
    EXPECT_FALSE(At(g.GridCHDisabled, 1, 4));
    EXPECT_EQ(SelectedBox(g), QRect());
    // Reset enables the default 3 x 4 area again and disables what lies outside it, such as Rx4.
    g.ResetToDefault();
    EXPECT_FALSE(At(g.GridDisabled, 0, 2));
    EXPECT_TRUE(At(g.GridDisabled, 0, 4));
    EXPECT_TRUE(At(g.Selection2D, 2, 3));
}

TEST(ChannelGridModel, TrailingDisabledColumnsAndRowsAreNamed)
{
    // The sentence text shared by every non-empty warning.
    const QString tail = QStringLiteral(" of the TotalRx and TotalTx selections.\n\nIt is recommended to only select ");
    const struct {
        const char* name;
        std::vector<int> rxOff, txOff;
        QString text;
    } cases[] = {
        {"none", {}, {}, QString()},
        {"Rx8 and Rx9", {8, 9}, {}, QStringLiteral("Rxs8-9 are disabled but still part") + tail + QStringLiteral("Rx0-7 and Tx0-14 as the TotalRx and TotalTx setting.")},
        {"Rx9", {9}, {}, QStringLiteral("Rx9 is disabled but still part") + tail + QStringLiteral("Rx0-8 and Tx0-14 as the TotalRx and TotalTx setting.")},
        {"Rx9, Tx13 and Tx14", {9}, {13, 14}, QStringLiteral("Rx9 and Txs13-14 are disabled but still part") + tail + QStringLiteral("Rx0-8 and Tx0-12 as the TotalRx and TotalTx setting.")},
        {"Rx8 alone is no trail", {8}, {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelGridModel g = Started(kZRC774);
        // Disables whole Rx columns and Tx rows over the full 15 by 10 grid. A warning is expected
        // only when they run to the last Rx or Tx, which is why Rx8 with Rx9 still on gives none.
        for (int r : c.rxOff)
            for (int t = 0; t < 15; ++t)
                At(g.GridDisabled, t, r) = true;
        for (int t : c.txOff)
            for (int r = 0; r < 10; ++r)
                At(g.GridDisabled, t, r) = true;
        EXPECT_EQ(g.DisabledWarning(), c.text);
    }
}

TEST(ChannelGridModel, TypedDigitsGoIntoEverySelectedCell)
{
    ChannelGridModel g = Started(kZRC774);
    g.GridText[4][4] = QStringLiteral("77");
    // Ctrl press and release select Tx0 Rx1, then Tx4 Rx4, each added to the selection.
    g.ButtonDown({1, 0}, true);
    g.ButtonUpNormal({1, 0}, true);
    g.ButtonDown({4, 4}, true);
    g.ButtonUpNormal({4, 4}, true);
    // The 'x' is ignored. The first digit replaces the old "77", and later digits append in every
    // selected cell.
    for (QChar key : {QLatin1Char('1'), QLatin1Char('x'), QLatin1Char('2')})
        g.TypeKey(key);
    EXPECT_EQ(g.GridText[0][1], QStringLiteral("12"));
    EXPECT_EQ(g.GridText[4][4], QStringLiteral("12"));
    // Backspace removes the last character in each selected cell.
    g.TypeKey(QChar(0x08));
    EXPECT_EQ(g.GridText[0][1], QStringLiteral("1"));
    EXPECT_EQ(g.GridText[4][4], QStringLiteral("1"));
}

TEST(ChannelGridModel, EachCellShowsItsTopLayer)
{
    ChannelGridModel g = Started(kZRC774);
    // Each Tx0 cell gets a different mix of layers, so the tile shown reveals which layer wins.
    At(g.Selection2D, 0, 0) = false;
    At(g.SelectionButtons, 0, 1) = true;
    At(g.GridDisabled, 0, 2) = true;
    At(g.GridDisabled, 0, 3) = At(g.GridSelect, 0, 3) = true;
    At(g.GridSelect, 0, 4) = true;
    EXPECT_EQ(g.LookOf(0, 0, false).Tile, CellTile::Plain);
    EXPECT_TRUE(g.LookOf(0, 0, false).Text) << "a plain cell always shows its text";
    EXPECT_EQ(g.LookOf(0, 1, true).Tile, CellTile::Button);
    EXPECT_EQ(g.LookOf(0, 2, true).Tile, CellTile::Disabled);
    EXPECT_FALSE(g.LookOf(0, 2, true).Text);
    // A selection wins over the disabled layer.
    EXPECT_EQ(g.LookOf(0, 3, true).Tile, CellTile::Selected) << "a selected disabled channel of the totals";
    EXPECT_EQ(g.LookOf(0, 4, false).Tile, CellTile::Selected);
    EXPECT_FALSE(g.LookOf(0, 4, false).Text);
    // Tx5 Rx5 is untouched and lies in the trackpad area set up at the start.
    EXPECT_EQ(g.LookOf(5, 5, true).Tile, CellTile::Trackpad);
    g.ScopeDown = true;
    // In scope mode a selected cell shows as a scope channel; in total mode it shows as the total
    // preview, while a disabled cell stays disabled.
    EXPECT_EQ(g.LookOf(0, 4, true).Tile, CellTile::ScopeChannel);
    g.ScopeDown = false;
    g.TotalDown = true;
    EXPECT_EQ(g.LookOf(0, 4, true).Tile, CellTile::TotalPreview);
    EXPECT_EQ(g.LookOf(0, 2, true).Tile, CellTile::Disabled);
}
