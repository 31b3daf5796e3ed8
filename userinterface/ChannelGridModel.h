// The channel set-up grid without its widget: the nine per-channel arrays, the four modes, and the rules of
// selection, total and trackpad areas, disabled channels, scope slots, typed compensation values and the
// look of each cell.
#pragma once

#include "ChannelArea.h"

#include <QChar>
#include <QPoint>
#include <QString>

#include <array>
#include <optional>

// What the grid reads of the chip: the model's grid, its default area, the totals in use and the model
// flags that limit an area.
struct ChannelGridChip {
    int MaxTxs = 0;
    int MaxRxs = 0;
    int DefTxSel = 0;
    int DefRxSel = 0;
    int TotalTxs = 0;
    int TotalRxs = 0;
    bool IC738 = false;
    bool IC787 = false;
};

// What a cell shows, from the top layer that covers it.
enum class CellTile { Plain, Trackpad, Button, ScopeChannel, Selected, Disabled, TotalPreview };
struct CellLook {
    CellTile Tile = CellTile::Plain;
    bool Text = true; // the cell's compensation text is drawn
};

// Trailing Rx columns and Tx rows of the totals in which every channel is disabled.
struct DisabledTrail {
    int Rxs = 0;
    int Txs = 0;
};

// The channel set-up window's grid state: the design's arrays and fields, with the rules over them. Points
// are cells, X the Rx column and Y the Tx row. The window derives from it and owns it; GUI thread only.
class ChannelGridModel {
public:
    ChannelTable<QString> GridText{};
    ChannelTable<bool> GridSelect{};
    ChannelTable<bool> GridDisabled{};
    ChannelTable<bool> GridCHDisabled{};
    ChannelTable<bool> GridTotal{};
    ChannelTable<bool> Selection2D{};
    ChannelTable<bool> SelectionButtons{};
    ChannelTable<bool> TempSelectionButtons{};
    ChannelTable<bool> ScopeBarSelection{};
    // Tx and Rx of scope and bar slot k.
    std::array<int, 10> ScopeBarTxs{};
    std::array<int, 10> ScopeBarRxs{};
    int ScopeBarCounter = 0; // slots in use

    // The modes: total-area, trackpad-area or scope channel selection; none of them is normal.
    bool TotalDown = false;
    bool TrackDown = false;
    bool ScopeDown = false;
    QPoint StartPos{-1, -1};
    QPoint EndPos{-1, -1};
    bool DoMoveSelect = false; // a drag has left its start cell
    bool MightEdit = false;    // the next key replaces the texts of the selected cells

    ChannelGridChip Chip; // set from the main window before each rule runs

    // Creation: no area yet, the first ten channels (Tx0 Rx0..Rx9) are the scope channels.
    void CreateGrid();
    void ClearGridSelect();

    // The modes. Entering an area mode leaves the other one and clears the selection; entering scope mode
    // selects the scope channels; leaving it clears the selection (the scope channels stay).
    void EnterTotalMode();
    void EnterTrackMode();
    void LeaveAreaMode();
    void EnterScopeMode();
    void LeaveScopeMode();

    // The mouse over cell Cell (inside the 15 x 10 grid). ButtonDown: true when the scope selection changed
    // (its slots are to be given again from the selection).
    bool ButtonDown(QPoint Cell, bool Ctrl);
    // A move with the left button held, normal mode: true when the selection changed.
    bool DragTo(QPoint Cell, bool Ctrl);
    // A move in an area mode: the preview from Tx0 Rx0 to Cell; true when it changed.
    bool PreviewTo(QPoint Cell);
    // The pointer left the grid in an area mode: the preview goes.
    void LeaveGrid();
    // Button up in normal mode: true when the rectangle was selected again.
    bool ButtonUpNormal(QPoint Cell, bool Ctrl);

    // The end point limited by the chip model when the rectangle grows right and down: a ZRC738 area keeps
    // Txs + Rxs at or below 7, a ZRC787 area at or below 10.
    static QPoint LimitedEnd(QPoint Start, QPoint End, bool IC738, bool IC787);
    // Selects the rectangle StartPos..EndPos; the rest is deselected unless Keep.
    void SelectGridRect(bool Keep);

    // Applies the total-area selection: the selected rectangle becomes the total area, the rest disabled.
    // Returns the totals (X Rxs, Y Txs), or nothing (and no change) when no cell is selected.
    std::optional<QPoint> ApplyTotalArea();
    // Applies the trackpad-area selection: returns the trackpad size of the selected rectangle, or nothing
    // (and no change) when no cell is selected.
    std::optional<QPoint> ApplyTrackpadArea();

    // Some Rx of Tx0 stays neither disabled nor selected.
    bool CanDisableChannels() const;
    void DisableSelected();
    void EnableSelected();
    // The model's default area as total and trackpad area, nothing disabled by the user.
    void ResetToDefault();
    // The default area at the start of streaming; free scope slots are filled in row-major order.
    void StartupSetup();

    // A typed character: a digit is appended to the selected cells' texts, Backspace removes the last one.
    void TypeKey(QChar Key);

    // Gives the enabled scope channels the slots 0..9 in row-major order (UseSelected: the selection
    // becomes the scope selection first); disabled channels lose their scope mark. Returns the slots used.
    int AssignScopeBarSlots(bool UseSelected);

    DisabledTrail TrailingDisabled() const;
    // The warning about trailing disabled columns and rows; empty when there are none.
    QString DisabledWarning() const;

    CellLook LookOf(int Tx, int Rx, bool ShowComp) const;

    // Every array, for putting the grid back after a write the chip refused.
    struct Snapshot;
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& Saved);

private:
    bool WithinLimits(int Tx, int Rx) const { return Tx < Chip.MaxTxs && Rx < Chip.MaxRxs; }
    // The extent of the selected cells within the limits as counts (X Rxs, Y Txs); nothing when none is.
    // InsideTotals: only the cells inside the total area count.
    std::optional<QPoint> SelectedExtent(bool InsideTotals) const;
};

struct ChannelGridModel::Snapshot {
    ChannelTable<QString> GridText;
    ChannelTable<bool> GridSelect, GridDisabled, GridCHDisabled, GridTotal, Selection2D, SelectionButtons,
        TempSelectionButtons, ScopeBarSelection;
};
