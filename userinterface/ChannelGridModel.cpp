// The channel set-up grid's rules over its arrays.
#include "ChannelGridModel.h"

#include <algorithm>

namespace {

// Indexes as [Tx][Rx] with no range check; callers keep Tx below 15 and Rx below 10.
template <typename T> T& At(ChannelTable<T>& Table, int Tx, int Rx)
{
    return Table[static_cast<std::size_t>(Tx)][static_cast<std::size_t>(Rx)];
}

template <typename T> const T& At(const ChannelTable<T>& Table, int Tx, int Rx)
{
    return Table[static_cast<std::size_t>(Tx)][static_cast<std::size_t>(Rx)];
}

void Fill(ChannelTable<bool>& Table, bool Value)
{
    for (auto& row : Table)
        row.fill(Value);
}

} // namespace

// All modes end and the selection clears; each cell inside the model's limits becomes both total
// and trackpad area, and no cell is disabled.
void ChannelGridModel::CreateGrid()
{
    TotalDown = TrackDown = ScopeDown = MightEdit = false;
    ClearGridSelect();
    ScopeBarCounter = 0;
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r) {
            const bool inside = WithinLimits(t, r);
            At(Selection2D, t, r) = inside;
            At(GridTotal, t, r) = inside;
            At(GridDisabled, t, r) = false;
            At(GridCHDisabled, t, r) = false;
        }
    // Scope slots 0..9 map to Tx0 Rx0..Rx9, and those cells start selected.
    for (int k = 0; k < 10; ++k) {
        At(ScopeBarSelection, 0, k) = true;
        At(GridSelect, 0, k) = true;
        ScopeBarTxs[static_cast<std::size_t>(k)] = 0;
        ScopeBarRxs[static_cast<std::size_t>(k)] = k;
    }
}

void ChannelGridModel::ClearGridSelect()
{
    Fill(GridSelect, false);
}

void ChannelGridModel::EnterTotalMode()
{
    TotalDown = true;
    TrackDown = false;
    ClearGridSelect();
}

// The committed button cells are copied into the temporary set, which the trackpad preview edits.
// ApplyTrackpadArea copies it back as the new button cells, and LeaveGrid resets it.
void ChannelGridModel::EnterTrackMode()
{
    TrackDown = true;
    TotalDown = false;
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
            At(TempSelectionButtons, t, r) = At(SelectionButtons, t, r);
    ClearGridSelect();
}

void ChannelGridModel::LeaveAreaMode()
{
    TotalDown = false;
    TrackDown = false;
}

// The scope channels become the selection, so Ctrl-clicks in this mode add or remove scope
// channels.
void ChannelGridModel::EnterScopeMode()
{
    ScopeDown = true;
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
            At(GridSelect, t, r) = At(ScopeBarSelection, t, r);
}

void ChannelGridModel::LeaveScopeMode()
{
    ScopeDown = false;
    ClearGridSelect();
}

// Clicks are ignored in the area modes, where PreviewTo drives the selection. The result is true
// only in scope mode, and only when ScopeBarSelection changed.
bool ChannelGridModel::ButtonDown(QPoint Cell, bool Ctrl)
{
    if (TotalDown || TrackDown)
        return false;
    const int t = Cell.y();
    const int r = Cell.x();
    DoMoveSelect = false;
    EndPos = QPoint(-1, -1);
    StartPos = Cell;
    if (Ctrl) {
        bool& selected = At(GridSelect, t, r);
        if (selected) {
            selected = false;
            if (ScopeDown) {
                --ScopeBarCounter;
                At(ScopeBarSelection, t, r) = false;
                return true;
            }
            return false;
        }
        if (!ScopeDown) {
            selected = true;
            return false;
        }
        // With ten scope channels already taken, the click changes nothing and returns false.
        if (ScopeBarCounter >= 10)
            return false; // the eleventh channel is not taken
        selected = true;
        At(ScopeBarSelection, t, r) = true;
        ++ScopeBarCounter;
        return true;
    }
    // A plain click leaves one selected cell; in scope mode the scope channels shrink to that
    // cell, with the counter at 1.
    ClearGridSelect();
    At(GridSelect, t, r) = true;
    if (!ScopeDown)
        return false;
    Fill(ScopeBarSelection, false);
    At(ScopeBarSelection, t, r) = true;
    ScopeBarCounter = 1;
    return true;
}

bool ChannelGridModel::DragTo(QPoint Cell, bool Ctrl)
{
    if (TotalDown || TrackDown || ScopeDown || !WithinLimits(Cell.y(), Cell.x()))
        return false;
    // DoMoveSelect stays set once the pointer leaves the start cell, so coming back to it
    // reselects a one-cell rectangle.
    if (Cell != StartPos)
        DoMoveSelect = true;
    // A move that stays within the current end cell does not select again.
    if (!DoMoveSelect || Cell == EndPos)
        return false;
    EndPos = Cell;
    SelectGridRect(Ctrl);
    return true;
}

// StartPos is reset to Tx0 Rx0 on each move, so the preview always spans from the corner; Keep is
// false, so cells outside it are deselected.
bool ChannelGridModel::PreviewTo(QPoint Cell)
{
    if ((!TotalDown && !TrackDown) || Cell == EndPos)
        return false;
    EndPos = Cell;
    StartPos = QPoint(0, 0);
    SelectGridRect(false);
    return true;
}

void ChannelGridModel::LeaveGrid()
{
    // Outside the area modes leaving the grid keeps the selection.
    if (!TotalDown && !TrackDown)
        return;
    // Restoring the temporary buttons undoes whatever the preview removed or added.
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
            At(TempSelectionButtons, t, r) = At(SelectionButtons, t, r);
    ClearGridSelect();
    EndPos = QPoint(-1, -1);
}

bool ChannelGridModel::ButtonUpNormal(QPoint Cell, bool Ctrl)
{
    // This is set before the range check, so a release outside the limits still makes the next key
    // replace the texts.
    MightEdit = true;
    if (!WithinLimits(Cell.y(), Cell.x()))
        return false;
    EndPos = Cell;
    // A release on the start cell keeps the single cell that ButtonDown selected.
    if (EndPos == StartPos)
        return false;
    SelectGridRect(Ctrl);
    return true;
}

QPoint ChannelGridModel::LimitedEnd(QPoint Start, QPoint End, bool IC738, bool IC787)
{
    // Only a rectangle growing right and down is limited; a drag up or left returns End unchanged.
    if (End.x() < Start.x() || End.y() < Start.y())
        return End;
    int x = End.x();
    int y = End.y();
    // IC738 example: End (2, 4) meets y == 4, so x becomes min(2, 1) = 1, giving (1, 4).
    if (IC738) {
        if (x > 3 && y > 1)
            y = 1;
        if (y == 3)
            x = std::min(x, 2);
        else if (y == 4)
            x = std::min(x, 1);
        else if (y >= 5)
            x = std::min(x, 0);
    } else if (IC787) {
        // The column limits the row first, and then the already limited row limits the column.
        // IC787 example: End (6, 6) gives y = min(6, 2) = 2, and y == 2 leaves x at 6.
        if (x == 5)
            y = std::min(y, 3);
        else if (x == 6)
            y = std::min(y, 2);
        else if (x >= 7)
            y = std::min(y, 1);
        if (y == 5)
            x = std::min(x, 3);
        else if (y == 6)
            x = std::min(x, 2);
        else if (y == 7)
            x = std::min(x, 1);
        else if (y >= 8)
            x = std::min(x, 0);
    }
    return QPoint(x, y);
}

void ChannelGridModel::SelectGridRect(bool Keep)
{
    // EndPos keeps the limited cell, so later comparisons with EndPos use it.
    EndPos = LimitedEnd(StartPos, EndPos, Chip.IC738, Chip.IC787);
    const int left = std::min(StartPos.x(), EndPos.x());
    const int right = std::max(StartPos.x(), EndPos.x());
    const int top = std::min(StartPos.y(), EndPos.y());
    const int bottom = std::max(StartPos.y(), EndPos.y());
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r) {
            // Cells inside the rectangle are selected and lose their trackpad-preview button mark.
            // Without Keep, cells outside are deselected and, in trackpad mode, marked as buttons
            // unless they are disabled.
            if (t >= top && t <= bottom && r >= left && r <= right) {
                At(GridSelect, t, r) = true;
                At(TempSelectionButtons, t, r) = false;
            } else if (!Keep) {
                At(GridSelect, t, r) = false;
                if (TrackDown && !At(GridDisabled, t, r))
                    At(TempSelectionButtons, t, r) = true;
            }
        }
}

// The extent is counted from Tx0 Rx0, not from the rectangle's corner: a selection of Tx2..3 by
// Rx4..5 gives (6, 4). Any counted cell makes rxs at least 1, so 0 means none was counted.
std::optional<QPoint> ChannelGridModel::SelectedExtent(bool InsideTotals) const
{
    int rxs = 0;
    int txs = 0;
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
            if (At(GridSelect, t, r) && (!InsideTotals || (t < Chip.TotalTxs && r < Chip.TotalRxs))) {
                rxs = std::max(rxs, r + 1);
                txs = std::max(txs, t + 1);
            }
    if (rxs == 0)
        return std::nullopt;
    return QPoint(rxs, txs);
}

std::optional<QPoint> ChannelGridModel::ApplyTotalArea()
{
    // Leaving total mode and clearing the selection happen even when there is nothing to apply.
    LeaveAreaMode();
    const std::optional<QPoint> totals = SelectedExtent(false);
    if (!totals) {
        ClearGridSelect();
        return std::nullopt;
    }
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r) {
            // Selected cells join both the total and trackpad areas and lose their button mark;
            // every other cell is disabled and leaves the total area.
            if (At(GridSelect, t, r)) {
                At(Selection2D, t, r) = true;
                At(GridTotal, t, r) = true;
                At(GridSelect, t, r) = false;
                At(SelectionButtons, t, r) = false;
                // Disabled only because it lay outside the old total area.
                if (At(GridDisabled, t, r) && !At(GridCHDisabled, t, r) && (t >= Chip.TotalTxs || r >= Chip.TotalRxs))
                    At(GridDisabled, t, r) = false;
            } else {
                At(GridDisabled, t, r) = true;
                At(GridTotal, t, r) = false;
            }
        }
    return totals;
}

std::optional<QPoint> ChannelGridModel::ApplyTrackpadArea()
{
    LeaveAreaMode();
    // Cells past the total area are disabled and never part of the trackpad; a disabled corner inside it
    // does not shrink the trackpad.
    const std::optional<QPoint> size = SelectedExtent(true);
    if (!size) {
        for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
            for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
                At(TempSelectionButtons, t, r) = At(SelectionButtons, t, r);
        ClearGridSelect();
        return std::nullopt;
    }
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r) {
            // The preview's button cells are committed, and the trackpad becomes the selected
            // cells that are not disabled.
            At(SelectionButtons, t, r) = At(TempSelectionButtons, t, r);
            At(Selection2D, t, r) = At(GridSelect, t, r) && !At(GridDisabled, t, r);
        }
    ClearGridSelect();
    return size;
}

// Only row Tx0 is checked: the result is true when some Rx of it is neither disabled nor selected.
bool ChannelGridModel::CanDisableChannels() const
{
    for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
        if (!At(GridDisabled, 0, r) && !At(GridSelect, 0, r))
            return true;
    return false;
}

void ChannelGridModel::DisableSelected()
{
    // Only cells of the total area are disabled. The second flag marks them as disabled by the
    // user, so ApplyTotalArea does not enable them again; their texts are cleared.
    for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
        for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r)
            if (At(GridSelect, t, r) && At(GridTotal, t, r)) {
                At(GridDisabled, t, r) = true;
                At(GridCHDisabled, t, r) = true;
                At(GridText, t, r).clear();
            }
    ClearGridSelect();
}

void ChannelGridModel::EnableSelected()
{
    // This walks the whole 15 x 10 grid rather than the model's limits; only total-area cells
    // change.
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r)
            if (At(GridSelect, t, r) && At(GridTotal, t, r)) {
                At(GridDisabled, t, r) = false;
                At(GridCHDisabled, t, r) = false;
            }
    ClearGridSelect();
}

void ChannelGridModel::ResetToDefault()
{
    // Cells outside DefTxSel by DefRxSel are disabled; the scope selection and its slots are left
    // as they were.
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r) {
            const bool inside = t < Chip.DefTxSel && r < Chip.DefRxSel;
            At(GridTotal, t, r) = inside;
            At(Selection2D, t, r) = inside;
            At(GridDisabled, t, r) = !inside;
            At(GridSelect, t, r) = false;
            At(SelectionButtons, t, r) = false;
            At(GridCHDisabled, t, r) = false;
        }
}

// Unlike ResetToDefault, this keeps the selection, the button cells and the user-disabled marks.
void ChannelGridModel::StartupSetup()
{
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r) {
            const bool inside = t < Chip.DefTxSel && r < Chip.DefRxSel;
            At(Selection2D, t, r) = inside;
            At(GridTotal, t, r) = inside;
            At(GridDisabled, t, r) = !inside;
        }
    // Slots are filled from ScopeBarCounter onward with cells not yet marked, in row-major order,
    // until ten are in use.
    for (int t = 0; t < kChannelTxs && ScopeBarCounter < 10; ++t)
        for (int r = 0; r < kChannelRxs && ScopeBarCounter < 10; ++r) {
            bool& scope = At(ScopeBarSelection, t, r);
            if (scope)
                continue;
            scope = true;
            ScopeBarTxs[static_cast<std::size_t>(ScopeBarCounter)] = t;
            ScopeBarRxs[static_cast<std::size_t>(ScopeBarCounter)] = r;
            ++ScopeBarCounter;
        }
}

void ChannelGridModel::TypeKey(QChar Key)
{
    const bool backspace = Key == QChar(0x08);
    const bool digit = Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
    // Pass 0 runs only when MightEdit is set. After a click, texts of "12" and the key '5' give
    // "5", while a first Backspace leaves them empty; keys other than digits and Backspace change
    // nothing in pass 1.
    for (int pass = MightEdit ? 0 : 1; pass < 2; ++pass)
        for (int t = 0; t < Chip.MaxTxs && t < kChannelTxs; ++t)
            for (int r = 0; r < Chip.MaxRxs && r < kChannelRxs; ++r) {
                if (!At(GridSelect, t, r))
                    continue;
                QString& text = At(GridText, t, r);
                if (pass == 0)
                    text.clear(); // the first key after a click replaces the texts, whatever key it is
                else if (backspace)
                    text.chop(1);
                else if (digit)
                    text.append(Key);
            }
    MightEdit = false;
}

// With twelve enabled scope marks, the first ten in row-major order get slots 0..9 and the result
// is 10.
int ChannelGridModel::AssignScopeBarSlots(bool UseSelected)
{
    int count = 0;
    for (int t = 0; t < kChannelTxs; ++t)
        for (int r = 0; r < kChannelRxs; ++r) {
            bool& scope = At(ScopeBarSelection, t, r);
            if (UseSelected)
                scope = At(GridSelect, t, r);
            if (!scope)
                continue;
            if (At(GridDisabled, t, r)) {
                scope = false;
                continue;
            }
            if (count >= 10)
                continue; // more than ten keep their mark but get no slot
            ScopeBarTxs[static_cast<std::size_t>(count)] = t;
            ScopeBarRxs[static_cast<std::size_t>(count)] = r;
            ++count;
        }
    ScopeBarCounter = count;
    return count;
}

DisabledTrail ChannelGridModel::TrailingDisabled() const
{
    const int rxs = std::clamp(Chip.TotalRxs, 0, kChannelRxs);
    const int txs = std::clamp(Chip.TotalTxs, 0, kChannelTxs);
    DisabledTrail trail;
    // Counting runs from the last Rx column inward and stops at the first column with an enabled
    // channel. With totals of 4 Rxs, where Rx3 and Rx2 are fully disabled and Rx1 is not, the
    // count is 2; with no Tx in the totals, each column counts.
    for (int r = rxs - 1; r >= 0; --r) {
        bool all = true;
        for (int t = 0; t < txs && all; ++t)
            all = At(GridDisabled, t, r);
        if (!all)
            break;
        ++trail.Rxs;
    }
    for (int t = txs - 1; t >= 0; --t) {
        bool all = true;
        for (int r = 0; r < rxs && all; ++r)
            all = At(GridDisabled, t, r);
        if (!all)
            break;
        ++trail.Txs;
    }
    return trail;
}

QString ChannelGridModel::DisabledWarning() const
{
    const DisabledTrail d = TrailingDisabled();
    if (d.Rxs == 0 && d.Txs == 0)
        return QString();
    const int R = Chip.TotalRxs;
    const int T = Chip.TotalTxs;
    // With R = 8 and two trailing columns the part reads "Rxs6-7"; with one it reads "Rx7".
    const auto part = [](const char* one, const char* many, int count, int total) {
        if (count > 1)
            return QString::fromLatin1(many) + QString::number(total - count) + QLatin1Char('-') + QString::number(total - 1);
        return QString::fromLatin1(one) + QString::number(total - 1);
    };
    QString text;
    if (d.Rxs > 0)
        text = part("Rx", "Rxs", d.Rxs, R);
    if (d.Txs > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" and ")) + part("Tx", "Txs", d.Txs, T);
    // The singular applies only when exactly one column or one row trails.
    const bool single = (d.Rxs == 0 || d.Txs == 0) && d.Rxs + d.Txs == 1;
    text += single ? QStringLiteral(" is disabled but still part ") : QStringLiteral(" are disabled but still part ");
    // The advice counts the trailing ones off the totals: R = 8, d.Rxs = 2, T = 5 and d.Txs = 0
    // give "Rx0-5 and Tx0-4".
    text += QStringLiteral("of the TotalRx and TotalTx selections.\n\nIt is recommended to only select Rx0-") +
            QString::number(R - 1 - d.Rxs) + QStringLiteral(" and Tx0-") + QString::number(T - 1 - d.Txs) +
            QStringLiteral(" as the TotalRx and TotalTx setting.");
    return text;
}

CellLook ChannelGridModel::LookOf(int Tx, int Rx, bool ShowComp) const
{
    const bool select = At(GridSelect, Tx, Rx);
    CellLook look;
    // The layers in painting order; each covers the ones before it.
    if (At(Selection2D, Tx, Rx))
        look = {CellTile::Trackpad, ShowComp};
    if (TrackDown ? At(TempSelectionButtons, Tx, Rx) : At(SelectionButtons, Tx, Rx))
        look = {CellTile::Button, ShowComp};
    if (select && !TotalDown)
        look = {TrackDown ? CellTile::Trackpad : ScopeDown ? CellTile::ScopeChannel : CellTile::Selected, ShowComp};
    if (At(GridDisabled, Tx, Rx)) {
        if (select && At(GridTotal, Tx, Rx) && !TrackDown)
            look = {CellTile::Selected, ShowComp};
        else
            look = {CellTile::Disabled, false};
    }
    if (select && TotalDown)
        look = {CellTile::TotalPreview, ShowComp};
    return look;
}

ChannelGridModel::Snapshot ChannelGridModel::TakeSnapshot() const
{
    // Each array is copied, including the texts, so later edits do not reach the snapshot.
    return {GridText,    GridSelect,       GridDisabled,         GridCHDisabled,   GridTotal,
            Selection2D, SelectionButtons, TempSelectionButtons, ScopeBarSelection};
}

void ChannelGridModel::Restore(const Snapshot& Saved)
{
    // Only the nine arrays come back; modes, positions and scope slots keep their current values.
    GridText = Saved.GridText;
    GridSelect = Saved.GridSelect;
    GridDisabled = Saved.GridDisabled;
    GridCHDisabled = Saved.GridCHDisabled;
    GridTotal = Saved.GridTotal;
    Selection2D = Saved.Selection2D;
    SelectionButtons = Saved.SelectionButtons;
    TempSelectionButtons = Saved.TempSelectionButtons;
    ScopeBarSelection = Saved.ScopeBarSelection;
}
